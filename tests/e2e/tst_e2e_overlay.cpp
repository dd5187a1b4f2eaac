// The overlay on a real X server: what shows through, what the clicks reach, dragging,
// and what the two ways of closing leave in the profile.
#include "core/resources.h"
#include "e2e.h"

using namespace e2e;

namespace
{
// Stored window and opening of every run: window 500 x 450 at (200, 150); opening from
// left 40, top 30 to right 160, bottom 130 in panel coordinates.
const QRect kWindow(200, 150, 500, 450);

// Pixel values only: a screenshot carries a colour space that a picture may not.
bool samePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) | 0xFF000000u) != (b.pixel(x, y) | 0xFF000000u)) return false;
    return true;
}

int countPixels(const QImage& img, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += line[x] == colour;
    }
    return n;
}
} // namespace

class TestE2EOverlay : public QObject, public OverlaySuite
{
    Q_OBJECT
    QString m_clicks;

    static QRgb at(const QImage& img, QPoint p) { return img.pixel(p); }

    void launch(App& app) { QVERIFY2(startWindow(app), "the overlay window did not appear"); }
    // The user gives the overlay the keyboard (the window manager may have left it elsewhere).
    void activate() const { m_x.xdotool({"windowactivate", "--sync", QString::number(m_win)}); }
    // Waits for the mask panel's first picture: blue right of the opening.
    bool waitForMask(QImage* shot = nullptr) const
    {
        QImage img;
        const bool ok = waitFor([&] {
            img = m_x.screenshot();
            return !img.isNull() && at(img, panel(300, 100)) == kMaskBlue;
        });
        if (shot) *shot = img;
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(m_x.start(), "no X server with a window manager");
        m_clicks = m_x.path(QStringLiteral("clicks.log"));
        QVERIFY(startUnderneath(m_x, m_underneath, m_clicks));
    }

    void init()
    {
        QFile::remove(m_clicks);
        QVERIFY(writeStartProfile(m_x, kWindow, storeTestOpening));
    }

    void windowAtStoredPlace()
    {
        App app;
        launch(app);
        QCOMPARE(m_geo, kWindow);
        // A normal top-level with a taskbar entry, above the others, with its icon.
        QByteArray props;
        QVERIFY(m_x.run(
            QStringLiteral("xprop"),
            {"-id", QString::number(m_win), "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_NAME"},
            &props));
        QVERIFY2(props.contains("_NET_WM_WINDOW_TYPE_NORMAL"), props.constData());
        QVERIFY2(props.contains("_NET_WM_STATE_ABOVE"), props.constData());
        QVERIFY2(!props.contains("SKIP_TASKBAR"), props.constData());
        QVERIFY2(props.contains("Tavrel Quenor / "), props.constData());
        QVERIFY(m_x.run(QStringLiteral("xprop"), {"-id", QString::number(m_win), "_NET_WM_ICON"},
                        &props));
        QVERIFY2(props.startsWith("_NET_WM_ICON(CARDINAL) = "), props.left(80).constData());
        // Started without an announcement to fetch, it carries neither the network library
        // nor an image format plugin.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(app.pid()));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        QVERIFY(mapped.contains("libQt6Widgets"));
        QVERIFY(!mapped.contains("libQt6Network"));
        QVERIFY(!mapped.contains("/imageformats/"));
    }

    void ownMaximiseMinimiseRestore()
    {
        App app;
        launch(app);
        const QRect full(0, 0, 1280, 800); // the work area: no panel on this desktop
        // A button of the strip in a window at `geo`: by default "Maximiser", which
        // "Restaurer" replaces.
        auto button = [](const QRect& geo, QRect StripLayout::*control = &StripLayout::maximiser) {
            return OverlayPlaces(geo).centreOf(control);
        };
        // The picture in the maximise/restore place is one of `names`.
        auto showsOneOf = [&](const QRect& geo, std::initializer_list<const char*> names) {
            return waitFor([&] {
                const QImage img = m_x.screenshot();
                const QImage crop = img.copy(OverlayPlaces(geo).rectOf(&StripLayout::maximiser));
                for (const char* name : names)
                    if (samePixels(crop, loadPicture(QLatin1String(name)).toImage())) return true;
                return false;
            });
        };
        QVERIFY(showsOneOf(kWindow, {"maximise", "maximise-hot"})); // "Maximiser", normal or hot

        m_x.click(button(kWindow));
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == full; }));
        QVERIFY(showsOneOf(full, {"restore", "restore-hot"})); // "Restaurer" in its place
        m_x.click(button(full));
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == kWindow; }));
        QVERIFY(showsOneOf(kWindow, {"maximise", "maximise-hot"}));

        // Maximised, minimised, then brought back as a taskbar would: the size from before.
        m_x.click(button(kWindow));
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == full; }));
        m_x.click(button(full, &StripLayout::minimiser));
        QVERIFY(waitFor([&] { return m_x.windows(QStringLiteral("^Tavrel Quenor")).isEmpty(); }));
        m_x.xdotool({"windowactivate", QString::number(m_win)});
        QVERIFY(waitFor([&] {
            return !m_x.windows(QStringLiteral("^Tavrel Quenor")).isEmpty() &&
                   m_x.geometry(m_win) == kWindow;
        }));
        m_x.moveMouse(QPoint(5, 5));
        QVERIFY(showsOneOf(kWindow, {"maximise"}));

        // The clicked button hides itself: a stray Space or Return that follows must not
        // reach "Quitter" (whose hot picture would show it had the focus).
        m_x.click(button(kWindow));
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == full; }));
        m_x.moveMouse(QPoint(640, 400));
        QVERIFY(showsOneOf(full, {"restore"}));
        const QImage quitter = loadPicture(QStringLiteral("quit")).toImage();
        const auto quitterIsNormal = [&](const QRect& geo) {
            const QImage shot = m_x.screenshot();
            return samePixels(shot.copy(OverlayPlaces(geo).rectOf(&StripLayout::quitter)), quitter);
        };
        QVERIFY(quitterIsNormal(full));
        m_x.key(QStringLiteral("space"));
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == kWindow; }));
        m_x.key(QStringLiteral("Return"));
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == full; }));
        pause(300);
        QVERIFY2(app.running(), "a key after \"Maximiser\" ended the program");
        QVERIFY(quitterIsNormal(full));
        m_x.click(button(full));
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == kWindow; }));
    }

    // Minimised by the window manager (a taskbar, a key of its own), not by the strip: the
    // window comes back where the user had moved it, with the size it had.
    void windowManagerMinimiseKeepsMoves()
    {
        App app;
        launch(app);
        const QRect moved(260, 190, 430, 380);
        m_x.xdotool({"windowsize", "--sync", QString::number(m_win), QString::number(moved.width()),
                     QString::number(moved.height())});
        m_x.xdotool({"windowmove", "--sync", QString::number(m_win), QString::number(moved.x()),
                     QString::number(moved.y())});
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == moved; }));
        m_x.xdotool({"windowminimize", "--sync", QString::number(m_win)});
        QVERIFY(waitFor([&] { return m_x.windows(QStringLiteral("^Tavrel Quenor")).isEmpty(); }));
        m_x.xdotool({"windowactivate", QString::number(m_win)});
        QVERIFY(waitFor([&] {
            return !m_x.windows(QStringLiteral("^Tavrel Quenor")).isEmpty() &&
                   m_x.geometry(m_win) == moved;
        }));
        pause(300); // a late restore to an older rectangle would show by now
        QCOMPARE(m_x.geometry(m_win), moved);
    }

    void stripShowsBeforeFirstSelection()
    {
        // The first selection is held until this test has seen the window without it.
        const QString release = m_x.path(QStringLiteral("release-first-selection"));
        QFile::remove(release);
        QProcessEnvironment hold;
        hold.insert(QStringLiteral("TAVREL_HOLD_FIRST_SELECTION_UNTIL"), release);
        App app;
        QVERIFY2(startWindow(app, hold), "the overlay window did not appear");
        // Mapped is not yet painted: wait for the first frame, where both lists show.
        QImage img;
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return !img.isNull() && drawnIn(img, axisList());
                 }),
                 "the strip never showed its lists");
        QCOMPARE(at(img, stripBackground()), kWhite);
        QCOMPARE(at(img, panel(300, 100)), kWhite);
        QCOMPARE(at(img, panel(100, 80)), kWhite); // no opening yet

        // Let go, the first selection hides the axis list and shows the mask.
        QFile f(release);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY2(waitForMask(&img), "the mask panel never showed after the first selection");
        QVERIFY(!drawnIn(img, axisList()));
        QCOMPARE(at(img, panel(100, 80)), kUnderneath);
    }

    void maskWithFramedOpeningAtStoredPlace()
    {
        App app;
        launch(app);
        QImage img;
        QVERIFY2(waitForMask(&img), "the mask panel never showed");
        QCOMPARE(at(img, stripBackground()), kWhite);   // strip
        QVERIFY(!drawnIn(img, axisList()));             // axis list hidden in "Mode Cache"
        QCOMPARE(at(img, panel(42, 80)), kFrameRed);    // left frame
        QCOMPARE(at(img, panel(100, 32)), kFrameRed);   // top frame
        QCOMPARE(at(img, panel(170, 140)), kFrameRed);  // move handle
        QCOMPARE(at(img, panel(100, 80)), kUnderneath); // the opening shows what lies below
        QCOMPARE(at(img, panel(30, 80)), kMaskBlue);
        QCOMPARE(countPixels(img, kKey), 0); // the key colour is never seen, only cut out
    }

    void openingLetsClicksThroughOnlyThere()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        m_x.click(panel(300, 100)); // mask
        // A press on the strip, released as a hand releases it: the window stays put.
        m_x.moveMouse(stripBackground());
        m_x.xdotool({"mousedown", "1"});
        pause(150);
        m_x.xdotool({"mouseup", "1"});
        const QPoint inside = panel(100, 80);
        m_x.click(inside);
        QVERIFY(waitFor([&] { return !recordedClicks(m_clicks).isEmpty(); }));
        QCOMPARE(recordedClicks(m_clicks), QList<QPoint>{inside});
        QCOMPARE(m_x.geometry(m_win), m_geo); // the press on the strip moved nothing
    }

    void shapeFollowsMovedOpening()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        // The handle dragged by (60, 20) in small steps, as a hand moves: the opening goes to
        // (100, 50)-(220, 150).
        m_x.drag(panel(168, 138), panel(228, 158), 30);
        QImage img;
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return at(img, panel(200, 140)) == kUnderneath;
                 }),
                 "the moved opening does not show what lies below");
        QCOMPARE(at(img, panel(60, 40)), kMaskBlue); // where the opening was: no stale hole
        QCOMPARE(at(img, panel(102, 100)), kFrameRed);
        QCOMPARE(countPixels(img, kKey), 0);
        const QPoint inside = panel(200, 140);
        m_x.click(inside);
        QVERIFY(waitFor([&] { return !recordedClicks(m_clicks).isEmpty(); }));
        QCOMPARE(recordedClicks(m_clicks), QList<QPoint>{inside});
    }

    void dragByStrip()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        const QPoint delta(100, 70);
        QVERIFY2(m_x.dragWindow(stripBackground(), stripBackground() + delta),
                 "the manager did not take the strip's drag");
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) != m_geo; }));
        QCOMPARE(m_x.geometry(m_win), m_geo.translated(delta));
        m_geo.translate(delta);
        QImage img;
        QVERIFY(waitFor([&] {
            img = m_x.screenshot();
            return at(img, panel(100, 80)) == kUnderneath;
        }));
        QCOMPARE(at(img, stripBackground()), kWhite);
        QCOMPARE(at(img, panel(42, 80)), kFrameRed);
    }

    void resizeByBorderAndGrip()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        const int midY = m_geo.top() + m_geo.height() / 2;
        const QPoint rightBorder(m_geo.right() - 1, midY);
        QVERIFY2(m_x.dragWindow(rightBorder, rightBorder + QPoint(100, 0)),
                 "the manager did not take the border's drag");
        QVERIFY(waitFor([&] { return m_x.geometry(m_win).width() == m_geo.width() + 100; }));
        QCOMPARE(m_x.geometry(m_win).topLeft(), m_geo.topLeft());
        // Inward it stops at the window's smallest size.
        const QPoint moved(m_geo.right() + 99, midY);
        QVERIFY2(m_x.dragWindow(moved, moved - QPoint(500, 0)),
                 "the manager did not take the border's drag inward");
        QVERIFY(
            waitFor([&] { return m_x.geometry(m_win).width() == minimumWindowSize().width(); }));
        // The grip in the bottom-right corner sizes both ways.
        m_geo = m_x.geometry(m_win);
        QVERIFY2(m_x.dragWindow(grip(), grip() + QPoint(60, 40)),
                 "the manager did not take the grip's drag");
        QVERIFY(
            waitFor([&] { return m_x.geometry(m_win).size() == m_geo.size() + QSize(60, 40); }));
        // The panel follows: the mask reaches the new bottom strip.
        m_geo = m_x.geometry(m_win);
        QImage img;
        QVERIFY(waitFor([&] {
            img = m_x.screenshot();
            return at(img, places().rectOf(&StripLayout::panel).bottomRight() - QPoint(36, 1)) ==
                   kMaskBlue;
        }));
        QCOMPARE(countPixels(img, kKey), 0);
    }

    void helpKeyAndAboutBox()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        activate();
        m_x.key(QStringLiteral("F1"));
        QVERIFY2(waitFor([&] {
                     QFile log(m_x.openerLog());
                     return log.open(QIODevice::ReadOnly) &&
                            log.readAll().contains("/html/explication.htm");
                 }),
                 "F1 did not ask the desktop to open the help page");
        m_x.click(centreOf(&StripLayout::aide));
        const qulonglong about = m_x.waitForWindow(QStringLiteral("^A Propos"));
        QVERIFY2(about, "\"Aide\" showed no about box");
        m_x.xdotool({"windowactivate", "--sync", QString::number(about)});
        m_x.key(QStringLiteral("Escape"));
        QVERIFY(waitFor([&] { return m_x.windows(QStringLiteral("^A Propos")).isEmpty(); }));
        QVERIFY(app.running());
    }

    void altF4KeepsStoredOpeningAndPlacement()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        activate();
        m_x.key(QStringLiteral("Right Right Down"));
        QVERIFY(waitFor([&] { return at(m_x.screenshot(), panel(45, 80)) == kFrameRed; }));
        // The window moves too; in one step, which takes it past the drag distance.
        QVERIFY2(m_x.dragWindow(stripBackground(), client(340, 30), 1),
                 "the manager did not take the strip's drag");
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) != m_geo; }));
        activate();
        m_x.key(QStringLiteral("alt+F4"));
        QVERIFY2(app.waitForExit(), "Alt+F4 did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/CacheX").toInt(), 30);
        QCOMPARE(s.value("Parametres/CacheY").toInt(), 40);
        QCOMPARE(s.value("Parametres/CacheCX").toInt(), 130);
        QCOMPARE(s.value("Parametres/CacheCY").toInt(), 160);
        QCOMPARE(s.value("Window/left").toInt(), kWindow.left());
        QCOMPARE(s.value("Window/top").toInt(), kWindow.top());
        // The settings are saved in the same write; a default the user never set stays out of
        // the file, so that an administrator's later default still reaches the user.
        QVERIFY(!s.contains("Parametres/FondCouleur"));
    }

    void quitterStoresOpeningAndPlacement()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        activate();
        m_x.key(QStringLiteral("Right Right Right Down Down"));
        QVERIFY(waitFor([&] { return at(m_x.screenshot(), panel(46, 80)) == kFrameRed; }));
        m_x.click(centreOf(&StripLayout::quitter));
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/CacheX").toInt(), 32);
        QCOMPARE(s.value("Parametres/CacheY").toInt(), 43);
        QCOMPARE(s.value("Parametres/CacheCX").toInt(), 132);
        QCOMPARE(s.value("Parametres/CacheCY").toInt(), 163);
        QCOMPARE(s.value("Window/left").toInt(), m_geo.left());
        QCOMPARE(s.value("Window/right").toInt(), m_geo.left() + m_geo.width());
    }

    void cleanupTestCase()
    {
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2EOverlay)
#include "tst_e2e_overlay.moc"
