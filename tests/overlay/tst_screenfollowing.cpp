#include "overlay/overlayvisibility.h"
#include "overlay/screenfollowing.h"
#include "overlay/showwindow.h"
#include "overlay/windowsizing.h"
#include "testmain.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace
{
// Two monitors side by side: an 800 x 600 one with a 30-pixel panel along its bottom, and a
// 640 x 480 one to its right with a 20-pixel panel along its top. A window on the second, and
// where it lands on the first when the second goes: shifted left, size kept.
const ScreenArea kFirst{QRect(0, 0, 800, 600), QRect(0, 0, 800, 570)};
const ScreenArea kSecond{QRect(800, 0, 640, 480), QRect(800, 20, 640, 460)};
const QRect kOnSecond(900, 100, 420, 330);
const QRect kLanded(380, 100, 420, 330);
} // namespace

class TestScreenFollowing : public QObject
{
    Q_OBJECT

    // A plain window on two monitors of the test's own, with the rooms that hold its
    // rectangles: its own sizing and its hiding.
    struct Fixture {
        QWidget window{nullptr, Qt::FramelessWindowHint};
        ScreenAreas screens{kFirst, kSecond};
        int asked = 0;
        WindowSizing sizing{window, [this] { return screens; }};
        OverlayVisibility visibility{window, sizing};
        ScreenFollowing following{window, sizing, visibility};

        Fixture()
        {
            following.setScreenSource([this] {
                ++asked;
                return screens;
            });
        }
        bool show(const QRect& at) { return showWindowAt(window, at); }
    };

private slots:
    // The own maximise covers the monitor holding the window's centre, or both; when the
    // second goes, the window lands on the first, and a restore goes back to the rectangle
    // from before, brought onto the first monitor too.
    void followsMonitors_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("across");
        QTest::addColumn<QRect>("maximised");
        QTest::addColumn<QRect>("landed");
        const QRect none;
        QTest::newRow("normal") << "normal" << false << none << kLanded;
        QTest::newRow("maximised") << "maximised" << false << kSecond.available << kFirst.available;
        QTest::newRow("maximised on all monitors")
            << "maximised" << true << QRect(0, 0, 1440, 570) << kFirst.available;
        QTest::newRow("minimised") << "minimised" << false << none << kLanded;
        QTest::newRow("hidden") << "hidden" << false << none << kLanded;
        QTest::newRow("maximised, hidden")
            << "maximised hidden" << false << kSecond.available << kFirst.available;
    }
    void followsMonitors()
    {
        QFETCH(QString, state);
        QFETCH(bool, across);
        QFETCH(QRect, maximised);
        QFETCH(QRect, landed);
        Fixture f;
        f.sizing.setAcrossScreens(across);
        QVERIFY(f.show(kOnSecond));
        if (state.startsWith(u"maximised")) {
            f.sizing.apply(SizeCommand::Maximise);
            QCOMPARE(f.window.geometry(), maximised);
        }
        if (state == u"minimised") f.sizing.apply(SizeCommand::Minimise);
        if (state.endsWith(u"hidden")) f.visibility.setHidden(true);

        f.screens = {kFirst};
        f.following.follow(f.screens);
        if (state.endsWith(u"hidden")) f.visibility.setHidden(false);
        if (state == u"minimised") f.sizing.apply(SizeCommand::Restore);
        QCOMPARE(f.window.geometry(), landed);
        QCOMPARE(f.sizing.isMaximised(), state.startsWith(u"maximised"));

        // The monitor back: nothing moves.
        f.screens = {kFirst, kSecond};
        f.following.follow(f.screens);
        QCOMPARE(f.window.geometry(), landed);

        if (state.startsWith(u"maximised")) {
            f.sizing.apply(SizeCommand::Restore);
            QCOMPARE(f.window.geometry(), kLanded);
        }
    }

    // No monitor at all (between a layout's going and the next's coming) moves nothing.
    void noMonitorMovesNothing()
    {
        Fixture f;
        QVERIFY(f.show(kOnSecond));
        f.sizing.setRestoreGeometry(kOnSecond);
        f.following.follow({});
        QCOMPARE(f.window.geometry(), kOnSecond);
        QCOMPARE(f.sizing.restoreGeometry(), kOnSecond);
    }

    // The screens' signals lead to one queued look at the monitors, however many come.
    void screenSignalsFollowOnce()
    {
        Fixture f;
        QVERIFY(f.show(kOnSecond));
        f.asked = 0;
        f.screens = {kFirst};
        QScreen* screen = QGuiApplication::primaryScreen();
        emit screen->geometryChanged(screen->geometry());
        emit screen->availableGeometryChanged(screen->availableGeometry());
        QCOMPARE(f.window.geometry(), kOnSecond); // not while the signals are being told
        QTRY_COMPARE(f.window.geometry(), kLanded);
        QCoreApplication::processEvents();
        QCOMPARE(f.asked, 1);
    }
};

TAVREL_TEST_MAIN(TestScreenFollowing)
#include "tst_screenfollowing.moc"
