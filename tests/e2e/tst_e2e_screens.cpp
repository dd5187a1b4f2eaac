// Two monitors on one X server: the own maximise covers the monitor of the window or all of
// them, and a monitor unplugged under the window brings the window onto the other one.
#include "e2e.h"

using namespace e2e;

namespace
{
// A 1280 x 800 monitor at the origin and a 1024 x 768 one to its right, on a 2304 x 800 screen.
const QRect kFirst(0, 0, 1280, 800);
const QRect kSecond(1280, 0, 1024, 768);
// The stored window, on the second monitor.
const QRect kWindow(1400, 100, 500, 450);
// Where it lands when the second monitor goes: shifted left onto the first, size kept.
const QRect kLanded(780, 100, 500, 450);
} // namespace

class TestE2EScreens : public QObject, public OverlaySuite
{
    Q_OBJECT

    // The monitors by RandR 1.5; the first one takes the server's only output, so that no
    // automatic monitor for the whole screen stays beside them.
    bool setFirst() const
    {
        return m_x.run(QStringLiteral("xrandr"),
                       {"--setmonitor", "First", "1280/338x800/211+0+0", "screen"});
    }
    bool setSecond() const
    {
        return m_x.run(QStringLiteral("xrandr"),
                       {"--setmonitor", "Second", "1024/270x768/203+1280+0", "none"});
    }
    bool removeSecond() const
    {
        return m_x.run(QStringLiteral("xrandr"), {"--delmonitor", "Second"});
    }
    int monitorCount() const
    {
        QByteArray out;
        if (!m_x.run(QStringLiteral("xrandr"), {"--listmonitors"}, &out)) return -1;
        return out.split('\n').value(0).split(' ').value(1).toInt();
    }

    // Starts the overlay and waits for the mask on its window at `geo`.
    void launch(App& app, const QRect& geo)
    {
        m_win = startOverlay(m_x, app);
        QVERIFY2(m_win, "the overlay window did not appear");
        QCOMPARE(m_x.geometry(m_win), geo);
        QVERIFY2(waitFor([&] {
                     return m_x.screenshot().pixel(OverlayPlaces(geo).panel(300, 100)) == kMaskBlue;
                 }),
                 "the mask panel never showed");
    }
    bool waitForGeometry(const QRect& geo, int timeoutMs = kPatienceMs) const
    {
        return waitFor([&] { return m_x.geometry(m_win) == geo; }, timeoutMs);
    }
    // The window at `geo` shows its strip, the mask and the opening with what lies below.
    void checkWhole(const QRect& geo) const
    {
        QImage img;
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return img.pixel(OverlayPlaces(geo).panel(100, 80)) == kUnderneath;
                 }),
                 "the opening does not show what lies below");
        QCOMPARE(img.pixel(OverlayPlaces(geo).stripBackground()), kWhite);
        QCOMPARE(img.pixel(OverlayPlaces(geo).panel(300, 100)), kMaskBlue);
        QCOMPARE(img.pixel(OverlayPlaces(geo).panel(42, 80)), kFrameRed);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        m_x.screenSize = QSize(2304, 800);
        QVERIFY2(m_x.start(), "no X server with a window manager");
        // The window manager stays connected, so the server keeps the monitors set now.
        QVERIFY(setFirst());
        QVERIFY(setSecond());
        QCOMPARE(monitorCount(), 2);
        const QString clicks = m_x.path(QStringLiteral("clicks.log"));
        QVERIFY(m_underneath.start(m_x, QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--underneath"), clicks,
                                    QStringLiteral("Underneath recorder"),
                                    QStringLiteral("0,0,2304,800")}));
        QVERIFY(m_x.waitForWindow(QStringLiteral("^Underneath recorder$")));
        QVERIFY(waitFor([&] {
            const QImage img = m_x.screenshot();
            return !img.isNull() && img.pixel(640, 400) == kUnderneath &&
                   img.pixel(2000, 400) == kUnderneath;
        }));
    }

    void init()
    {
        if (monitorCount() != 2) QVERIFY(setSecond());
        QCOMPARE(monitorCount(), 2);
    }

    void maximiseOnTheWindowsMonitor_data()
    {
        QTest::addColumn<int>("across");
        QTest::addColumn<QRect>("maximised");
        QTest::newRow("the window's monitor") << 0 << kSecond;
        QTest::newRow("all monitors") << 1 << QRect(0, 0, 2304, 800);
    }
    void maximiseOnTheWindowsMonitor()
    {
        QFETCH(int, across);
        QFETCH(QRect, maximised);
        QVERIFY(writeStartProfile(m_x, kWindow, [across](QSettings& s) {
            storeTestOpening(s);
            s.setValue("Affichage/AgrandirTousEcrans", across);
        }));
        App app;
        launch(app, kWindow);
        m_x.click(OverlayPlaces(kWindow).centreOf(&StripLayout::maximiser)); // "Maximiser"
        QVERIFY2(waitForGeometry(maximised), "\"Maximiser\" did not cover the expected area");
        pause(300);
        QCOMPARE(m_x.geometry(m_win), maximised);
        m_x.click(OverlayPlaces(maximised).centreOf(&StripLayout::maximiser)); // "Restaurer"
        QVERIFY(waitForGeometry(kWindow));
    }

    void unplugBringsWindowOntoTheOther()
    {
        QVERIFY(writeStartProfile(m_x, kWindow, storeTestOpening));
        App app;
        launch(app, kWindow);
        QElapsedTimer t;
        t.start();
        QVERIFY(removeSecond());
        QVERIFY2(waitForGeometry(kLanded, 1000), "the window stayed off every monitor");
        QVERIFY(t.elapsed() < 1500);
        checkWhole(kLanded);

        // Usable there: dragged by its strip, its opening moved by the keyboard.
        const QPoint delta(-200, 60);
        QVERIFY2(m_x.dragWindow(OverlayPlaces(kLanded).stripBackground(),
                                OverlayPlaces(kLanded).stripBackground() + delta),
                 "the manager did not take the strip's drag");
        const QRect dragged = kLanded.translated(delta);
        QVERIFY2(waitForGeometry(dragged), "the landed window does not drag");
        checkWhole(dragged);

        // The monitor back: nothing moves.
        QVERIFY(setSecond());
        QCOMPARE(monitorCount(), 2);
        pause(1000);
        QCOMPARE(m_x.geometry(m_win), dragged);

        m_x.xdotool({"windowactivate", "--sync", QString::number(m_win)});
        m_x.key(QStringLiteral("Right Right Right Down Down"));
        QVERIFY(waitFor([&] {
            return m_x.screenshot().pixel(OverlayPlaces(dragged).panel(46, 80)) == kFrameRed;
        }));
        m_x.click(OverlayPlaces(dragged).centreOf(&StripLayout::quitter)); // "Quitter"
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/CacheX").toInt(), 32);
        QCOMPARE(s.value("Parametres/CacheY").toInt(), 43);
        QCOMPARE(s.value("Parametres/CacheCX").toInt(), 132);
        QCOMPARE(s.value("Parametres/CacheCY").toInt(), 163);
        QCOMPARE(s.value("Window/left").toInt(), dragged.left());
        QCOMPARE(s.value("Window/top").toInt(), dragged.top());
        QCOMPARE(s.value("Window/right").toInt(), dragged.left() + dragged.width());
    }

    void unplugMaximisesAgainOnTheOther()
    {
        QVERIFY(writeStartProfile(m_x, kWindow, storeTestOpening));
        App app;
        launch(app, kWindow);
        m_x.click(OverlayPlaces(kWindow).centreOf(&StripLayout::maximiser)); // "Maximiser"
        QVERIFY(waitForGeometry(kSecond));
        QVERIFY(removeSecond());
        QVERIFY2(waitForGeometry(kFirst, 1000), "the maximised window did not cover the other");
        checkWhole(kFirst);
        // "Restaurer" goes back to the rectangle from before, brought onto the first monitor.
        m_x.click(OverlayPlaces(kFirst).centreOf(&StripLayout::maximiser));
        QVERIFY2(waitForGeometry(kLanded), "\"Restaurer\" went off every monitor");
        checkWhole(kLanded);
    }

    void cleanupTestCase()
    {
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2EScreens)
#include "tst_e2e_screens.moc"
