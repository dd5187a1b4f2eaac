#include "app/application.h"
#include "core/geometry.h"
#include "info/quenorinfo.h"
#include "modes/axespanel.h"
#include "modes/maskpanel.h"
#include "modes/timelinepanel.h"
#include "options/settingsdialog.h"
#include "overlay/keyshape.h"
#include "overlay/overlaylayout.h"
#include "overlay/overlaywindow.h"
#include "testmain.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>

namespace
{
// A panel whose see-through pixels are whatever the test says: the key pixels of its own
// picture.
class FakePanel : public ModePanel
{
public:
    FakePanel(Settings& settings, QWidget* parent) : ModePanel(settings, parent) {}
    void setKeyRegion(const QRegion& r)
    {
        m_holes = r;
        redraw(true);
    }

protected:
    void buildScene(Scene& scene, const Look& look) override
    {
        scene.push_back(SceneItem::fill(rect(), look.maskColour));
        for (const QRect& hole : m_holes)
            scene.push_back(SceneItem::fill(hole, kKeyColour));
    }

private:
    QRegion m_holes;
};

// Two monitors side by side: an 800 x 600 one with a 30-pixel panel along its bottom, and a
// 640 x 480 one to its right with a 20-pixel panel along its top. A window on the second, and
// where it lands on the first when the second goes: shifted left, size kept.
const ScreenArea kFirst{QRect(0, 0, 800, 600), QRect(0, 0, 800, 570)};
const ScreenArea kSecond{QRect(800, 0, 640, 480), QRect(800, 20, 640, 460)};
const QRect kOnSecond(900, 100, 420, 330);
const QRect kLanded(380, 100, 420, 330);

QString settingsFile()
{
    return tavrel_test::sandbox->config + QStringLiteral("/Quenor/tst_overlaywindow.conf");
}
} // namespace

class TestOverlayWindow : public QObject
{
    Q_OBJECT
    std::unique_ptr<Application> m_app;

    // The program started anew on a profile whose window was stored at (100, 120)-(600, 520)
    // with `values` besides, the keys of its "Window" group.
    void startWithStoredPlacement(const QList<std::pair<QString, int>>& values)
    {
        {
            QSettings s(settingsFile(), QSettings::IniFormat);
            const QList<std::pair<QString, int>> rectangle = {
                {"left", 100}, {"top", 120}, {"right", 600}, {"bottom", 520}};
            for (const auto& [key, value] : values + rectangle)
                s.setValue("Window/" + key, value);
        }
        m_app.reset();
        m_app = std::make_unique<Application>();
        m_app->openProfile(QStringLiteral("Quenor"));
    }

private slots:
    void init()
    {
        QFile::remove(settingsFile());
        m_app = std::make_unique<Application>();
        m_app->openProfile(QStringLiteral("Quenor"));
        m_app->loadSettings();
    }
    void cleanup() { m_app.reset(); }

    void layoutFollowsClientArea_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("minimum") << QSize(347, 288);
        QTest::newRow("large") << QSize(900, 640);
    }
    void layoutFollowsClientArea()
    {
        QFETCH(QSize, client);
        OverlayWindow dlg(m_app->settings());
        dlg.show();
        dlg.firstSelectionTimer().stop();
        dlg.resize(client + QSize(2 * kSizingBorder, 2 * kSizingBorder));
        const int W = client.width(), H = client.height();
        const QPoint o(kSizingBorder, kSizingBorder);
        const struct {
            QWidget* w;
            QRect r;
        } expected[] = {
            {&dlg.quitButton(), {W - 21, 0, 21, 21}},
            {&dlg.maximiseButton(), {W - 43, 0, 21, 21}},
            {&dlg.restoreButton(), {W - 43, 0, 21, 21}},
            {&dlg.minimiseButton(), {W - 65, 0, 21, 21}},
            {&dlg.aboutButton(), {W - 21, 24, 21, 21}},
            {&dlg.settingsButton(), {W - 43, 24, 21, 21}},
            {dlg.creditLabel(), {0, H - 15, W - 25, 15}},
            {&dlg.modeList(), {0, 0, 200, 24}},
            {&dlg.axesList(), {0, 25, 200, 24}},
            {dlg.maskPanel(), {0, 51, W, H - 68}},
            {dlg.axesPanel(), {0, 51, W, H - 68}},
            {dlg.timelinePanel(), {0, 51, W, H - 68}},
        };
        for (const auto& e : expected)
            QCOMPARE(e.w->geometry(), e.r.translated(o));
        // The grip fills the bottom-right corner of the client area.
        QCOMPARE(dlg.sizeGrip()->geometry().bottomRight(), QPoint(W - 1, H - 1) + o);
    }

    void startSizeIsHeldToTheSmallest()
    {
        OverlayWindow dlg(m_app->settings());
        QCOMPARE(dlg.minimumSize(), QSize(355, 296));
        QCOMPARE(dlg.size(), QSize(355, 300)); // 300 x 300 asked, enlarged by the minimum
        dlg.resize(100, 100);
        QCOMPARE(dlg.size(), dlg.minimumSize());
        QCOMPARE(layoutFor(100, 40).panel.height(), 0);
    }

    void storedPlacementApplies()
    {
        startWithStoredPlacement({});
        OverlayWindow dlg(m_app->settings());
        m_app->attachMainWindow(dlg);
        QCOMPARE(dlg.geometry(), QRect(100, 120, 500, 400));
        QCOMPARE(dlg.windowTitle(), tavrelTitleText());
        QVERIFY(dlg.windowTitle().startsWith(QStringLiteral("Tavrel Quenor / ")));
        QVERIFY(!dlg.windowIcon().isNull());
        QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    }

    void selection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("axes");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<bool>("axesListShown");
        QTest::addColumn<ModeGroup>("group"); // what the panel is told, group then axis kind
        QTest::addColumn<AxisKind>("kind");
        QTest::newRow("Mode Cache")
            << 0 << 2 << "cache" << false << ModeGroup::Mask << AxisKind::None;
        QTest::newRow("Axes Espace")
            << 1 << 0 << "reperes" << true << ModeGroup::Axes << AxisKind::Space;
        QTest::newRow("Axes Orientation")
            << 1 << 1 << "reperes" << true << ModeGroup::Axes << AxisKind::Orientation;
        QTest::newRow("Axes Temps (Horizontal)")
            << 1 << 2 << "chrono" << true << ModeGroup::Time << AxisKind::TimeHorizontal;
        QTest::newRow("Axes Temps (Vertical)")
            << 1 << 3 << "chrono" << true << ModeGroup::Time << AxisKind::TimeVertical;
    }
    void selection()
    {
        QFETCH(int, mode);
        QFETCH(int, axes);
        QFETCH(QString, panel);
        QFETCH(bool, axesListShown);
        QFETCH(ModeGroup, group);
        QFETCH(AxisKind, kind);
        OverlayWindow dlg(m_app->settings());
        dlg.show();
        dlg.firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QHash<QString, ModePanel*> panels{{"cache", dlg.maskPanel()},
                                                {"reperes", dlg.axesPanel()},
                                                {"chrono", dlg.timelinePanel()}};
        dlg.modeList().setCurrentIndex(mode);
        dlg.axesList().setCurrentIndex(axes);
        dlg.modeChosen();
        // Told once the selection has been handled, not during it.
        for (ModePanel* p : panels)
            QCOMPARE(p->axisKind(), std::nullopt);
        QCoreApplication::processEvents();
        for (ModePanel* p : panels) {
            QCOMPARE(p->modeGroup(), p == panels[panel] ? group : ModeGroup::Mask);
            QCOMPARE(p->axisKind(),
                     p == panels[panel] ? std::optional(kind) : std::optional<AxisKind>());
        }
        QCOMPARE(dlg.currentPanel(), panels[panel]);
        for (ModePanel* p : panels)
            QCOMPARE(p->isVisible(), p == panels[panel]);
        QVERIFY(dlg.currentPanel()->hasFocus());
        QCOMPARE(dlg.axesList().isVisible(), axesListShown);
        QCOMPARE(dlg.axesList().currentIndex(), axes); // kept while hidden
    }

    void firstSelectionComesOnceAfterStart()
    {
        OverlayWindow dlg(m_app->settings());
        dlg.show();
        // Until the timer fires no panel shows and both lists are visible.
        QVERIFY(dlg.firstSelectionTimer().isActive());
        QVERIFY(dlg.firstSelectionTimer().isSingleShot());
        QCOMPARE(dlg.firstSelectionTimer().interval(), 500);
        QVERIFY(!dlg.currentPanel());
        QVERIFY(dlg.axesList().isVisible());
        QTRY_COMPARE(dlg.maskPanel()->axisKind(), AxisKind::None);
        QCOMPARE(dlg.maskPanel()->modeGroup(), ModeGroup::Mask);
        QVERIFY(dlg.maskPanel()->isVisible());
        QVERIFY(!dlg.axesList().isVisible());
        QVERIFY(!dlg.firstSelectionTimer().isActive());
    }

    // The hold the end-to-end tests put on the first selection: none while the file is
    // missing, however often the timer fires, then the usual one once it is there.
    void heldFirstSelectionComesOnceReleased()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString release = dir.filePath(QStringLiteral("release"));
        qputenv("TAVREL_HOLD_FIRST_SELECTION_UNTIL", release.toLocal8Bit());
        const auto unhold = qScopeGuard([] { qunsetenv("TAVREL_HOLD_FIRST_SELECTION_UNTIL"); });
        OverlayWindow dlg(m_app->settings());
        QSignalSpy fired(&dlg.firstSelectionTimer(), &QTimer::timeout);
        dlg.show();
        QTRY_VERIFY(fired.count() >= 3);
        QVERIFY(!dlg.currentPanel());
        QVERIFY(dlg.axesList().isVisible());
        QVERIFY(dlg.firstSelectionTimer().isActive());
        QFile f(release);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QTRY_COMPARE(dlg.currentPanel(), static_cast<ModePanel*>(dlg.maskPanel()));
        QCOMPARE(dlg.maskPanel()->modeGroup(), ModeGroup::Mask);
        QVERIFY(!dlg.axesList().isVisible());
        QVERIFY(!dlg.firstSelectionTimer().isActive());
    }

    void ownMaximiseMinimiseRestore()
    {
        OverlayWindow dlg(m_app->settings());
        dlg.show();
        dlg.firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect normal(60, 50, 420, 330);
        dlg.setGeometry(normal);
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();

        dlg.maximise();
        QVERIFY(!dlg.isOwnMaximised()); // posted to the window's own queue
        QCoreApplication::processEvents();
        QVERIFY(dlg.isOwnMaximised());
        QCOMPARE(dlg.geometry(), work);
        QVERIFY(dlg.maximiseButton().isHidden());
        QVERIFY(!dlg.restoreButton().isHidden());
        QVERIFY(!(dlg.windowState() & Qt::WindowMaximized));

        dlg.applySizeCommand(SizeCommand::Minimise); // keeps the rectangle from before "Maximiser"
        dlg.applySizeCommand(SizeCommand::Restore);
        QCoreApplication::processEvents();
        QCOMPARE(dlg.geometry(), normal);
        QVERIFY(!dlg.isOwnMaximised());
        QVERIFY(!dlg.maximiseButton().isHidden());
        QVERIFY(dlg.restoreButton().isHidden());

        const QRect moved(80, 70, 400, 320);
        dlg.setGeometry(moved);
        dlg.applySizeCommand(SizeCommand::Minimise);
        dlg.applySizeCommand(SizeCommand::Restore);
        QCoreApplication::processEvents();
        QCOMPARE(dlg.geometry(), moved);

        // Minimised by the window manager or a taskbar, not through the strip: brought back
        // where the user had left it, not to an older rectangle.
        const QRect movedAgain(90, 60, 410, 340);
        dlg.setGeometry(movedAgain);
        dlg.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        dlg.setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
        QCOMPARE(dlg.geometry(), movedAgain);
    }

    // A maximised or full-screen state the window's own commands did not ask for (a window
    // manager's, a taskbar's): the window leaves it for its own maximise, and "Restaurer"
    // brings back the rectangle from before.
    void othersMaximiseBecomesOwn_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("maximised") << Qt::WindowMaximized;
        QTest::newRow("full screen") << Qt::WindowFullScreen;
    }
    void othersMaximiseBecomesOwn()
    {
        QFETCH(Qt::WindowState, state);
        OverlayWindow dlg(m_app->settings());
        dlg.show();
        dlg.firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect normal(60, 50, 420, 330);
        dlg.setGeometry(normal);
        QCoreApplication::processEvents();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();

        dlg.setWindowState(state);
        QTRY_VERIFY(dlg.isOwnMaximised());
        QVERIFY(!(dlg.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
        QCOMPARE(dlg.geometry(), work);
        QVERIFY(dlg.maximiseButton().isHidden());
        QVERIFY(!dlg.restoreButton().isHidden());

        dlg.applySizeCommand(SizeCommand::Restore);
        QCoreApplication::processEvents();
        QCOMPARE(dlg.geometry(), normal);
        QVERIFY(!dlg.isOwnMaximised());
        QVERIFY(dlg.restoreButton().isHidden());
    }

    // A placement stored maximised (show 3) starts in the window's own maximise, whose
    // "Restaurer" brings back the stored rectangle; "Quitter" stores no show 3.
    void storedMaximisedStartsInOwnMaximise()
    {
        startWithStoredPlacement({{"show", 3}});
        OverlayWindow dlg(m_app->settings());
        m_app->attachMainWindow(dlg);
        dlg.show();
        dlg.firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QVERIFY(dlg.isOwnMaximised());
        QVERIFY(!(dlg.windowState() & Qt::WindowMaximized));
        QCOMPARE(dlg.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
        QVERIFY(!dlg.restoreButton().isHidden());
        dlg.applySizeCommand(SizeCommand::Restore);
        QCOMPARE(dlg.geometry(), QRect(100, 120, 500, 400));
        dlg.quit();
        m_app->saveSettings(); // as the program does once the window has ended
        QCOMPARE(QSettings(settingsFile(), QSettings::IniFormat).value("Window/show").toInt(), 1);
    }

    // A press on the strip or the grip drags the window only once the pointer has moved past
    // the drag distance with the button held; then by the whole travel from the press. A click,
    // or a press moved less, leaves the window where it was, and so do the moves without a
    // button that follow.
    void dragOnlyPastDragDistance_data()
    {
        QTest::addColumn<bool>("grip");
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<QSize>("grown");
        const int d = QGuiApplication::styleHints()->startDragDistance();
        const QPoint shortOf(d / 2, d - 1 - d / 2);
        const QPoint past(40, 25);
        QTest::newRow("click on the strip") << false << QPoint() << QPoint() << QSize(0, 0);
        QTest::newRow("strip, short of the distance")
            << false << shortOf << QPoint() << QSize(0, 0);
        QTest::newRow("strip, past it") << false << past << past << QSize(0, 0);
        QTest::newRow("click on the grip") << true << QPoint() << QPoint() << QSize(0, 0);
        QTest::newRow("grip, short of the distance") << true << shortOf << QPoint() << QSize(0, 0);
        QTest::newRow("grip, past it") << true << past << QPoint() << QSize(past.x(), past.y());
    }
    void dragOnlyPastDragDistance()
    {
        QFETCH(bool, grip);
        QFETCH(QPoint, travel);
        QFETCH(QPoint, moved);
        QFETCH(QSize, grown);
        OverlayWindow dlg(m_app->settings());
        dlg.show();
        dlg.firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect before(60, 50, 420, 330);
        dlg.setGeometry(before);
        QCoreApplication::processEvents();
        QWidget* on = &dlg;
        QPoint at;
        if (grip) {
            on = dlg.sizeGrip();
            at = on->rect().center();
        } else {
            for (int x = dlg.width() / 2; x < dlg.width() && at.isNull(); ++x)
                for (int y = kSizingBorder; y < dlg.maskPanel()->y() && at.isNull(); ++y)
                    if (!dlg.childAt(x, y) && !borderEdgesAt(dlg.size(), QPoint(x, y)))
                        at = QPoint(x, y);
            QVERIFY(!at.isNull());
        }
        QTest::mousePress(on, Qt::LeftButton, {}, at);
        if (!travel.isNull()) QTest::mouseMove(on, at + travel);
        QTest::mouseRelease(on, Qt::LeftButton, {}, at + travel);
        const QRect expected(before.topLeft() + moved, before.size() + grown);
        QCOMPARE(dlg.geometry(), expected);
        QTest::mouseMove(on, at + QPoint(60, 45));
        QCoreApplication::processEvents();
        QCOMPARE(dlg.geometry(), expected);
    }

    // Hidden and shown again, the window is as it was: mode, opening, size state and place. A
    // window hidden while minimised comes back restored, as from the taskbar.
    void hideShowKeepsModeOpeningAndPlacement_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("showBy");
        QTest::newRow("normal, shown again") << "normal"
                                             << "setOverlayHidden";
        QTest::newRow("normal, toggled") << "normal"
                                         << "toggle";
        QTest::newRow("own maximised, shown again") << "maximised"
                                                    << "setOverlayHidden";
        QTest::newRow("own maximised, brought to front") << "maximised"
                                                         << "bringToFront";
        QTest::newRow("minimised, shown again") << "minimised"
                                                << "setOverlayHidden";
        QTest::newRow("minimised, toggled") << "minimised"
                                            << "toggle";
        QTest::newRow("minimised, not hidden, brought to front") << "minimised"
                                                                 << "";
    }
    void hideShowKeepsModeOpeningAndPlacement()
    {
        QFETCH(QString, state);
        QFETCH(QString, showBy);
        OverlayWindow dlg(m_app->settings());
        dlg.show();
        dlg.firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        const QRect normal(60, 50, 420, 330);
        dlg.setGeometry(normal);
        dlg.maskPanel()->setOpening(geometry::fromEdges(21, 22, 123, 124));
        dlg.modeList().setCurrentIndex(1);
        dlg.axesList().setCurrentIndex(2);
        dlg.modeChosen();
        QCoreApplication::processEvents();
        if (state == u"maximised") dlg.applySizeCommand(SizeCommand::Maximise);
        if (state == u"minimised") dlg.applySizeCommand(SizeCommand::Minimise);
        QCoreApplication::processEvents();
        const QRect expected =
            state == u"maximised" ? QGuiApplication::primaryScreen()->availableGeometry() : normal;

        if (!showBy.isEmpty()) {
            dlg.setOverlayHidden(true);
            QVERIFY(dlg.isOverlayHidden());
            QVERIFY(!dlg.isVisible());
            QCoreApplication::processEvents();
            dlg.setOverlayHidden(true); // twice is once
            QVERIFY(!dlg.isVisible());
        }
        if (showBy == u"setOverlayHidden")
            dlg.setOverlayHidden(false);
        else if (showBy == u"toggle")
            dlg.toggleOverlayHidden();
        else
            dlg.bringToFront();
        QCoreApplication::processEvents();
        QVERIFY(!dlg.isOverlayHidden());
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.isMinimized());
        QCOMPARE(dlg.geometry(), expected);
        QCOMPARE(dlg.isOwnMaximised(), state == u"maximised");
        QCOMPARE(dlg.restoreButton().isHidden(), state != u"maximised");
        QCOMPARE(dlg.currentPanel(), dlg.timelinePanel());
        QCOMPARE(dlg.modeList().currentIndex(), 1);
        QCOMPARE(dlg.axesList().currentIndex(), 2);
        QVERIFY(dlg.axesList().isVisible());
        QCOMPARE(dlg.maskPanel()->opening(), (geometry::fromEdges(21, 22, 123, 124)));
        QCOMPARE(dlg.result(), int(QDialog::Rejected)); // nothing ended it

        // Shown, the toggle hides it.
        dlg.toggleOverlayHidden();
        QVERIFY(dlg.isOverlayHidden());
        QVERIFY(!dlg.isVisible());
    }

    // The running program outlives its window's hiding, and ends through "Quitter" all the same.
    void hidingDoesNotEndTheRunningProgram()
    {
        Application app;
        bool stillRunning = false, shownAgain = false;
        QTimer poll;
        poll.callOnTimeout([&] {
            auto* main = qobject_cast<OverlayWindow*>(app.mainWindow());
            if (!main || !main->isVisible()) return;
            poll.stop();
            main->setOverlayHidden(true);
            // Not fired if the window went with a run that ended.
            QTimer::singleShot(200, main, [&, main] {
                stillRunning = app.mainWindow() == main && main->isOverlayHidden();
                main->setOverlayHidden(false);
                shownAgain = main->isVisible();
                main->quit();
            });
        });
        poll.start(20);
        QCOMPARE(app.run(), 0);
        QVERIFY(stillRunning);
        QVERIFY(shownAgain);
        QVERIFY(!app.mainWindow());
    }

    // The window hands its rectangles to the monitor following (overlay/screenfollowing.h,
    // whose own test has every size state): own-maximised on the second of two monitors of the
    // test's own, it lands maximised on the first when the second goes, its mode and opening
    // as they were, and "Restaurer" goes back to its rectangle brought onto the first.
    void followsMonitors()
    {
        OverlayWindow dlg(m_app->settings());
        ScreenAreas screens{kFirst, kSecond};
        dlg.setScreenSource([&] { return screens; });
        dlg.show();
        dlg.firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.setGeometry(kOnSecond);
        dlg.maskPanel()->setOpening(geometry::fromEdges(21, 22, 123, 124));
        dlg.applySizeCommand(SizeCommand::Maximise);
        QCOMPARE(dlg.geometry(), kSecond.available);

        screens = {kFirst};
        dlg.followScreens(screens);
        QCOMPARE(dlg.geometry(), kFirst.available);
        QVERIFY(dlg.isOwnMaximised());
        QCOMPARE(dlg.maskPanel()->opening(), (geometry::fromEdges(21, 22, 123, 124)));

        // The monitor back: nothing moves.
        screens = {kFirst, kSecond};
        dlg.followScreens(screens);
        QCOMPARE(dlg.geometry(), kFirst.available);

        dlg.applySizeCommand(SizeCommand::Restore);
        QCOMPARE(dlg.geometry(), kLanded);
    }

    // What "Maximiser" covers is the setting's latest value, also one changed after the
    // window was made.
    void maximiseCoversWhatTheSettingSays_data()
    {
        QTest::addColumn<bool>("acrossAtStart");
        QTest::addColumn<bool>("across");
        QTest::addColumn<QRect>("maximised");
        QTest::newRow("one monitor") << false << false << kSecond.available;
        QTest::newRow("all monitors, set before") << true << true << QRect(0, 0, 1440, 570);
        QTest::newRow("all monitors, set after") << false << true << QRect(0, 0, 1440, 570);
        QTest::newRow("one monitor, set after") << true << false << kSecond.available;
    }
    void maximiseCoversWhatTheSettingSays()
    {
        QFETCH(bool, acrossAtStart);
        QFETCH(bool, across);
        QFETCH(QRect, maximised);
        m_app->settings().setMaximiseAcrossScreens(acrossAtStart);
        OverlayWindow dlg(m_app->settings());
        const ScreenAreas screens{kFirst, kSecond};
        dlg.setScreenSource([&] { return screens; });
        dlg.show();
        dlg.firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.setGeometry(kOnSecond);
        m_app->settings().setMaximiseAcrossScreens(across);
        dlg.applySizeCommand(SizeCommand::Maximise);
        QCOMPARE(dlg.geometry(), maximised);
    }

    // The maximise and restore buttons hide themselves when clicked; the keyboard focus they
    // had must not fall to "Quitter", where Space or Return would end the program.
    void keysAfterMaximiseOrRestoreDoNotQuit()
    {
        OverlayWindow dlg(m_app->settings());
        dlg.show();
        dlg.firstSelectionTimer().stop();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        const QString quitterNormal = dlg.quitButton().imageToDraw();
        for (PictureButton* clicked : {&dlg.maximiseButton(), &dlg.restoreButton()}) {
            QTest::mouseClick(clicked, Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(clicked->isHidden());
            QVERIFY(QApplication::focusWidget() != &dlg.quitButton());
            QCOMPARE(dlg.quitButton().imageToDraw(), quitterNormal);
        }
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Space, Qt::Key_Return}) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY(focus != &dlg.quitButton());
            QTest::keyClick(focus, key);
            QCoreApplication::processEvents();
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.result(), int(QDialog::Rejected));
        }
    }

    void quitterSavesStateAndPlacement()
    {
        OverlayWindow dlg(m_app->settings());
        m_app->attachMainWindow(dlg);
        dlg.setGeometry(70, 80, 400, 350);
        dlg.maskPanel()->setOpening(QRect(21, 22, 102, 102));
        dlg.axesPanel()->setMarkerWidth(77);
        dlg.quit();
        // Both panels put their state into the settings.
        QCOMPARE(m_app->settings().opening(), QRect(21, 22, 102, 102));
        QCOMPARE(m_app->settings().markerWidth(), 77);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The placement goes to the file with the settings, once the window has ended.
        m_app->saveSettings();
        QSettings s(settingsFile(), QSettings::IniFormat);
        QCOMPARE(s.value("Window/left").toInt(), 70);
        QCOMPARE(s.value("Window/bottom").toInt(), 430);
    }

    // "Quitter" stores the window's rectangle and state; what the window cannot tell (its
    // placement flags, minimised and maximised positions) goes back as the profile had it.
    void quitterWritesBackWhatTheWindowCannotTell()
    {
        const QList<std::pair<QString, int>> kept = {{"flags", 2},
                                                     {"minposx", -32000},
                                                     {"minposy", -31999},
                                                     {"maxposx", -8},
                                                     {"maxposy", -9}};
        startWithStoredPlacement(
            kept + QList<std::pair<QString, int>>{{"show", 5}}); // no state the window is in
        OverlayWindow dlg(m_app->settings());
        m_app->attachMainWindow(dlg);
        dlg.setGeometry(70, 80, 400, 350);
        dlg.quit();
        m_app->saveSettings(); // as the program does once the window has ended
        QSettings s(settingsFile(), QSettings::IniFormat);
        for (const auto& [key, value] : kept)
            QCOMPARE(s.value("Window/" + key).toInt(), value);
        // The window's own: normal, at its rectangle now.
        QCOMPARE(s.value("Window/show").toInt(), 1);
        QCOMPARE(s.value("Window/left").toInt(), 70);
        QCOMPARE(s.value("Window/top").toInt(), 80);
        QCOMPARE(s.value("Window/right").toInt(), 470);
        QCOMPARE(s.value("Window/bottom").toInt(), 430);
    }

    // The shortcuts' actions: the next mode as the first list would choose it, and line or
    // column steps of the opening in the mask mode only, kept as the arrow keys' moves are.
    void shortcutsActOnTheWindow()
    {
        OverlayWindow dlg(m_app->settings());
        m_app->attachMainWindow(dlg);
        dlg.setGeometry(70, 80, 500, 450);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTRY_COMPARE(dlg.currentPanel(), dlg.maskPanel());
        dlg.maskPanel()->setOpening(
            geometry::fromEdges(40, 30, 160, 130)); // frame 5: inner 110 x 90
        dlg.runShortcut(Settings::LineDownShortcut);
        QCOMPARE(dlg.maskPanel()->opening(), geometry::fromEdges(40, 120, 160, 220));
        dlg.runShortcut(Settings::ColumnRightShortcut);
        QCOMPARE(dlg.maskPanel()->opening(), geometry::fromEdges(150, 120, 270, 220));
        dlg.runShortcut(Settings::LineUpShortcut);
        dlg.runShortcut(Settings::ColumnLeftShortcut);
        dlg.runShortcut(Settings::LineDownShortcut);
        QCOMPARE(dlg.maskPanel()->opening(), geometry::fromEdges(40, 120, 160, 220));

        dlg.runShortcut(Settings::NextModeShortcut);
        QCOMPARE(dlg.modeList().currentIndex(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(dlg.currentPanel(), dlg.axesPanel());
        QVERIFY(dlg.axesList().isVisible());
        dlg.runShortcut(Settings::LineDownShortcut); // no opening in this mode
        QCOMPARE(dlg.maskPanel()->opening(), geometry::fromEdges(40, 120, 160, 220));
        dlg.runShortcut(Settings::NextModeShortcut);
        QCOMPARE(dlg.modeList().currentIndex(), 0);
        QCOMPARE(dlg.currentPanel(), dlg.maskPanel());
        QVERIFY(!dlg.axesList().isVisible());

        dlg.quit();
        QCOMPARE(m_app->settings().opening(), geometry::fromEdges(40, 120, 160, 220));
    }

    void escapeOnControlCancelsWithoutSaving()
    {
        OverlayWindow dlg(m_app->settings());
        m_app->attachMainWindow(dlg);
        const QRect opening = m_app->settings().opening();
        dlg.maskPanel()->setOpening(QRect(21, 22, 102, 102));
        dlg.axesPanel()->setMarkerWidth(77);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.quitButton().setFocus();
        QTest::keyClick(&dlg.quitButton(), Qt::Key_Escape);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(m_app->settings().opening(), opening);
        QCOMPARE(m_app->settings().markerWidth(), 55);
        QVERIFY(!QSettings(settingsFile(), QSettings::IniFormat).contains("Window/left"));
    }

    void reglagesCopiesBackWhateverTheOutcome()
    {
        m_app->settings().setColour(Settings::MaskColour, QColor(0x56, 0x34, 0x12));
        m_app->settings().setText(Settings::LabelFace, QStringLiteral("Avant"));
        OverlayWindow dlg(m_app->settings());
        const std::initializer_list<ModePanel*> panels{dlg.maskPanel(), dlg.axesPanel(),
                                                       dlg.timelinePanel()};
        for (ModePanel* p : panels)
            QCOMPARE(p->labelFont().family(), QStringLiteral("Avant"));
        QSignalSpy lookChanged(&m_app->settings(), &Settings::lookChanged);
        QString seenFont;
        QColor seenColour;
        QTimer::singleShot(0, [&] {
            auto* opt = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            QVERIFY(opt);
            seenFont = opt->look().labelFace;
            seenColour = opt->look().maskColour;
            opt->setLook([&] {
                Settings::Look l = opt->look();
                l.labelFace = QStringLiteral("Apres");
                return l;
            }());
            opt->setLook([&] {
                Settings::Look l = opt->look();
                l.borderThickness = 9;
                return l;
            }());
            opt->setLook([&] {
                Settings::Look l = opt->look();
                l.labelBackground = kAutomaticColour;
                return l;
            }());
            opt->reject();
        });
        dlg.editSettings();
        QCOMPARE(seenFont, QStringLiteral("Avant"));
        QCOMPARE(seenColour, QColor(0x56, 0x34, 0x12));
        QCOMPARE(m_app->settings().text(Settings::LabelFace), QStringLiteral("Apres"));
        QCOMPARE(m_app->settings().integer(Settings::BorderThickness), 9);
        QCOMPARE(m_app->settings().colour(Settings::LabelBackground), kAutomaticColour);
        QCOMPARE(lookChanged.count(), 1);
        // The panels have the new look from the notice; their font and picture follow once
        // the dialog's handling is over, every one of them.
        for (ModePanel* p : panels) {
            QCOMPARE(p->look(), m_app->settings().look());
            QCOMPARE(p->labelFont().family(), QStringLiteral("Avant"));
        }
        QCoreApplication::processEvents();
        for (ModePanel* p : panels)
            QCOMPARE(p->labelFont().family(), QStringLiteral("Apres"));
    }

    // The shape is the window less the visible panel's see-through pixels.
    void shapeFollowsVisiblePanel()
    {
        QWidget window;
        window.resize(300, 200);
        auto* a = new FakePanel(m_app->settings(), &window);
        auto* b = new FakePanel(m_app->settings(), &window);
        a->setGeometry(0, 50, 300, 120);
        b->setGeometry(0, 50, 300, 120);
        KeyShape shape(&window);
        shape.addPanel(a);
        shape.addPanel(b);
        window.show();
        a->setKeyRegion(QRegion(10, 10, 40, 40));
        b->setKeyRegion(QRegion(100, 0, 20, 20));
        const QRegion full(0, 0, 300, 200);

        a->show();
        QCOMPARE(window.mask(), full - QRegion(10, 60, 40, 40));
        a->setKeyRegion(QRegion(20, 30, 40, 40) + QRegion(280, 100, 50, 50)); // past the edge
        QCOMPARE(window.mask(), full - QRegion(20, 80, 40, 40) - QRegion(280, 150, 20, 20));

        a->move(5, 55);
        QCOMPARE(window.mask(), full - QRegion(25, 85, 40, 40) - QRegion(285, 155, 15, 20));

        a->hide();
        QCOMPARE(window.mask(), full);
        b->show();
        QCOMPARE(window.mask(), full - QRegion(100, 50, 20, 20));

        window.resize(400, 260);
        QCOMPARE(window.mask(), QRegion(0, 0, 400, 260) - QRegion(100, 50, 20, 20));

        b->setKeyRegion(QRegion());
        QCOMPARE(window.mask(), QRegion(0, 0, 400, 260));
    }
};

TAVREL_TEST_MAIN(TestOverlayWindow)
#include "tst_overlaywindow.moc"
