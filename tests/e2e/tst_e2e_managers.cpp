// The overlay under the window managers of Debian's desktops, one table row each: a quick click
// on the strip, the sizing border or the grip (press and release sent together, as a touchpad's
// tap does) leaves no move or resize running, nor does a flick that the window manager, slow,
// takes over only after the release; a drag still follows the pointer, and a maximise that came
// from the window manager rather than from the strip leaves the window free.
#include "e2e.h"

#include <map>

using namespace e2e;

namespace
{
const QRect kWindow(200, 150, 500, 450);
// The work area: no panel on these desktops.
const QRect kWorkArea(0, 0, 1280, 800);
// The window underneath, a little shorter than the screen: a window without a frame as large as
// the screen is taken for a full-screen one by some managers, which then put it above the others.
const QRect kUnderneathArea(0, 0, 1280, 790);
// A point of the window underneath that no test puts the overlay on.
const QPoint kOffOverlay(1180, 760);
} // namespace

class TestE2EManagers : public QObject
{
    Q_OBJECT

    // A virtual X server under one window manager, with the window underneath.
    struct Desktop {
        Session x;
        App underneath;
        QString clicks;
    };
    // Each manager's desktop, started when first asked for and kept for the later tests.
    std::map<QString, std::unique_ptr<Desktop>> m_desktops;

    Desktop* desktop(const QString& manager)
    {
        auto& d = m_desktops[manager];
        if (d) return d.get();
        d = std::make_unique<Desktop>();
        d->x.manager = manager;
        if (!d->x.start()) return nullptr;
        d->clicks = d->x.path(QStringLiteral("clicks.log"));
        const QRect& u = kUnderneathArea;
        if (!d->underneath.start(d->x, QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--underneath"), d->clicks,
                                  QStringLiteral("Underneath recorder"),
                                  QStringLiteral("%1,%2,%3,%4")
                                      .arg(u.x())
                                      .arg(u.y())
                                      .arg(u.width())
                                      .arg(u.height())}) ||
            !d->x.waitForWindow(QStringLiteral("^Underneath recorder$")) || !waitFor([&] {
                const QImage img = d->x.screenshot();
                return !img.isNull() && img.pixel(kOffOverlay) == kUnderneath;
            }))
            return nullptr;
        return d.get();
    }

    static void managers()
    {
        QTest::addColumn<QString>("manager");
        for (const char* m : {"openbox", "xfwm4", "metacity"})
            QTest::newRow(m) << QString::fromLatin1(m);
    }

    // Starts the overlay from the profile as it is and waits for its mask at `where`.
    static qulonglong launch(const Session& x, App& app, const QRect& where)
    {
        const qulonglong win = startOverlay(x, app);
        if (!win) return 0;
        const bool shown = waitFor([&] {
            if (x.geometry(win) != where) return false;
            const QImage img = x.screenshot();
            return !img.isNull() && img.pixel(OverlayPlaces(where).panel(300, 100)) == kMaskBlue;
        });
        return shown ? win : 0;
    }

    // Every case opens alike: the row's desktop, a fresh profile placing the window at kWindow
    // (`more` adds to it), and the overlay started from it into `app`, shown at `where` (null:
    // shown anywhere). The case has failed unless `d` and `win` came.
    template <class F = void (*)(QSettings&)>
    void open(Desktop*& d, App& app, qulonglong& win, const QRect& where = kWindow,
              F more = storeTestOpening)
    {
        QFETCH(QString, manager);
        d = desktop(manager);
        QVERIFY2(d, qPrintable(manager + QStringLiteral(" did not start")));
        QVERIFY(writeStartProfile(d->x, kWindow, more));
        win = where.isNull() ? startOverlay(d->x, app) : launch(d->x, app, where);
        QVERIFY2(win, where.isNull() ? "the overlay did not show"
                                     : "the overlay did not show at its stored place");
    }

    // The window manager's state of window `win` says maximised. (A manager may call a
    // window without a frame that covers the screen full screen: that is no state it holds
    // the window in.)
    static bool managerMaximised(const Session& x, qulonglong win)
    {
        QByteArray out;
        x.run(QStringLiteral("xprop"), {"-id", QString::number(win), "_NET_WM_STATE"}, &out);
        return out.contains("_NET_WM_STATE_MAXIMIZED");
    }

    // Covering the work area, out of the window manager's maximised state: the window's own.
    static bool ownMaximised(const Session& x, qulonglong win)
    {
        return waitFor([&] { return x.geometry(win) == kWorkArea && !managerMaximised(x, win); });
    }

    static void maximiseFromManager(const Session& x, qulonglong win)
    {
        x.run(QStringLiteral("wmctrl"),
              {"-i", "-r", QString::number(win), "-b", "add,maximized_vert,maximized_horz"});
    }

private slots:
    void clickStartsNoMove_data() { managers(); }
    void clickStartsNoMove()
    {
        Desktop* d = nullptr;
        App app;
        qulonglong win = 0;
        open(d, app, win);
        if (QTest::currentTestFailed()) return;
        Session& x = d->x;

        const struct {
            const char* what;
            QPoint at;
        } places[] = {{"strip", OverlayPlaces(kWindow).stripBackground()},
                      {"sizing border", QPoint(kWindow.right() - 1, kWindow.center().y())},
                      {"grip", OverlayPlaces(kWindow).grip()}};
        for (const auto& place : places) {
            QFile::remove(d->clicks);
            x.click(place.at);
            // Moved without a button, then a click on the window underneath: it gets there only
            // when no window manager holds the pointer for a move or a resize.
            x.moveMouse(place.at + QPoint(150, 120));
            x.click(kOffOverlay);
            QVERIFY2(waitFor([&] { return !recordedClicks(d->clicks).isEmpty(); }, 10000),
                     qPrintable(QStringLiteral("a click on the %1 left a move or a resize running "
                                               "(the window stands at %2, the pointer %3)")
                                    .arg(QLatin1String(place.what), describe(x.geometry(win)),
                                         x.pointerWatch().pointerHeld()
                                             ? QStringLiteral("held by another client")
                                             : QStringLiteral("free"))));
            QCOMPARE(x.geometry(win), kWindow);
        }

        // Held and moved, the strip still drags the window by the pointer's travel, and the
        // grip sizes it.
        const QPoint delta(90, 60);
        QVERIFY2(x.dragWindow(OverlayPlaces(kWindow).stripBackground(),
                              OverlayPlaces(kWindow).stripBackground() + delta),
                 "the manager did not take the strip's drag");
        const QRect moved = kWindow.translated(delta);
        QVERIFY2(waitFor([&] { return x.geometry(win) == moved; }),
                 qPrintable(QStringLiteral("dragged to %1,%2")
                                .arg(x.geometry(win).x())
                                .arg(x.geometry(win).y())));
        QVERIFY2(
            x.dragWindow(OverlayPlaces(moved).grip(), OverlayPlaces(moved).grip() + QPoint(70, 40)),
            "the manager did not take the grip's drag");
        const QRect sized(moved.topLeft(), moved.size() + QSize(70, 40));
        QVERIFY2(waitFor([&] { return x.geometry(win) == sized; }),
                 qPrintable(QStringLiteral("sized to %1 x %2")
                                .arg(x.geometry(win).width())
                                .arg(x.geometry(win).height())));

        // One jump with the button held, released at once, as a flick: the window lands where
        // the pointer's travel takes it, and no move is left running, whether the release came
        // before the window manager took the pointer or after.
        QFile::remove(d->clicks);
        PointerWatch& watch = x.pointerWatch();
        const QPoint from = OverlayPlaces(sized).stripBackground();
        x.moveMouse(from);
        x.xdotool({"mousedown", "1"});
        x.moveMouse(from - QPoint(80, 50));
        x.xdotool({"mouseup", "1"});
        const QRect flicked = sized.translated(-80, -50);
        QVERIFY2(waitFor([&] { return x.geometry(win) == flicked; }),
                 qPrintable(QStringLiteral("flicked to %1,%2")
                                .arg(x.geometry(win).x())
                                .arg(x.geometry(win).y())));
        // The window at its place, the program has made up its mind about the hand-over. One
        // whose release the manager missed goes on until the program, busy, sees the button
        // up and stops it: the pointer's next move waits for that (the stop of the grip's drag,
        // sent as late, would not do).
        QVERIFY2(waitFor([&] { return watch.lastHandOverStopped(); }),
                 "the program did not stop the flick it had handed over");
        x.moveMouse(from + QPoint(100, 100));
        x.click(kOffOverlay);
        QVERIFY2(waitFor([&] { return !recordedClicks(d->clicks).isEmpty(); }, 10000),
                 "a flick left a move running");
        QCOMPARE(x.geometry(win), flicked);
    }

    // A flick on a busy machine: the window manager, held still, takes the drag only after the
    // button is up, the release gone to the program or to the window underneath. The program
    // has told it to stop: once it goes on, no move is left holding the pointer.
    void flickBeforeManagerTakesIt_data() { managers(); }
    void flickBeforeManagerTakesIt()
    {
        Desktop* d = nullptr;
        App app;
        qulonglong win = 0;
        open(d, app, win);
        if (QTest::currentTestFailed()) return;
        Session& x = d->x;
        PointerWatch& watch = x.pointerWatch();
        QVERIFY(watch.valid());
        const int handOvers = watch.handOvers();

        QFile::remove(d->clicks);
        const QPoint from = OverlayPlaces(kWindow).stripBackground();
        x.moveMouse(from);
        x.xdotool({"mousedown", "1"});
        // A manager's grab of the button for its click-to-focus holds the pointer still until it
        // lets the press through to the program: a pointer that moves has been let go.
        x.moveMouse(from + QPoint(1, 0));
        QVERIFY(x.holdManager(true));
        x.moveMouse(from - QPoint(80, 50));
        const bool handedOver = waitFor([&] { return watch.handOvers() > handOvers; });
        x.xdotool({"mouseup", "1"});
        const bool stopped = handedOver && waitFor([&] { return watch.lastHandOverStopped(); });
        QVERIFY(x.holdManager(false));
        QVERIFY2(handedOver, "the flick was not handed to the window manager");
        QVERIFY2(stopped, "the program did not stop the drag its release ended");

        const QRect flicked = kWindow.translated(-80, -50);
        QVERIFY2(waitFor([&] { return x.geometry(win) == flicked; }),
                 qPrintable(QStringLiteral("flicked to %1,%2")
                                .arg(x.geometry(win).x())
                                .arg(x.geometry(win).y())));
        x.moveMouse(from + QPoint(100, 100));
        x.click(kOffOverlay);
        QVERIFY2(waitFor([&] { return !recordedClicks(d->clicks).isEmpty(); }, 10000),
                 "the window manager, late, was left moving the window");
        QCOMPARE(x.geometry(win), flicked);
    }

    void maximiseFromManager_data() { managers(); }
    void maximiseFromManager()
    {
        Desktop* d = nullptr;
        {
            App app;
            qulonglong win = 0;
            open(d, app, win);
            if (QTest::currentTestFailed()) return;
            Session& x = d->x;
            // Maximised by the window manager, as a desktop's key does: the window takes it as
            // its own maximise, and "Restaurer" brings back the rectangle from before.
            maximiseFromManager(x, win);
            QVERIFY2(ownMaximised(x, win), "the window stays in the manager's maximised state");
            x.click(OverlayPlaces(kWorkArea).centreOf(&StripLayout::maximiser));
            QVERIFY2(waitFor([&] { return x.geometry(win) == kWindow; }),
                     "\"Restaurer\" did not bring the window back");
            // Again, then "Quitter".
            maximiseFromManager(x, win);
            QVERIFY2(ownMaximised(x, win), "the window stays in the manager's maximised state");
            x.click(OverlayPlaces(kWorkArea).centreOf(&StripLayout::quitter));
            QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        }
        Session& x = d->x;
        {
            const QSettings s(x.profilePath(), QSettings::IniFormat);
            QCOMPARE(s.value("Window/show").toInt(), 1);
        }
        // The next start is not held at the work area: the grip sizes the window.
        App again;
        const qulonglong win = launch(x, again, kWorkArea);
        QVERIFY2(win, "the next start did not show the window over the work area");
        QVERIFY(!managerMaximised(x, win));
        QVERIFY2(x.dragWindow(OverlayPlaces(kWorkArea).grip(),
                              OverlayPlaces(kWorkArea).grip() - QPoint(300, 200)),
                 "the manager did not take the grip's drag");
        QVERIFY2(
            waitFor([&] { return x.geometry(win).size() == kWorkArea.size() - QSize(300, 200); }),
            "the grip does not size the window after the restart");
    }

    // A profile that says "maximised" (show 3): the window starts in its own maximise.
    void storedMaximisedStart_data() { managers(); }
    void storedMaximisedStart()
    {
        Desktop* d = nullptr;
        App app;
        qulonglong win = 0;
        open(d, app, win, QRect(), [](QSettings& s) {
            storeTestOpening(s);
            s.setValue("Window/show", 3);
        });
        if (QTest::currentTestFailed()) return;
        Session& x = d->x;
        QVERIFY2(ownMaximised(x, win), "the window starts in the manager's maximised state");
        x.click(OverlayPlaces(kWorkArea).centreOf(&StripLayout::maximiser));
        QVERIFY2(waitFor([&] { return x.geometry(win) == kWindow; }),
                 "\"Restaurer\" did not bring the stored rectangle back");
    }

    void cleanupTestCase()
    {
        for (auto& [manager, d] : m_desktops)
            if (d) {
                d->underneath.kill();
                d->x.stop();
            }
    }
};

TAVREL_E2E_MAIN(TestE2EManagers)
#include "tst_e2e_managers.moc"
