// Placement repair: stored rectangles are brought back onto the screens that exist now.
#include "app/application.h"
#include "core/placement.h"
#include "testmain.h"

#include <QFile>
#include <QSettings>
#include <QWidget>
#include <climits>

Q_DECLARE_METATYPE(RECT)

namespace
{
WINDOWPLACEMENT current()
{
    WINDOWPLACEMENT p;
    p.showCmd = SW_SHOWNORMAL;
    p.flags = 0;
    p.rcNormalPosition = RECT{100, 100, 400, 400};
    return p;
}
} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void repair_data()
    {
        QTest::addColumn<RECT>("screen");
        QTest::addColumn<RECT>("stored");
        QTest::addColumn<RECT>("expected");
        const RECT v{0, 0, 1920, 1080};
        QTest::newRow("inside stays") << v << RECT{10, 20, 310, 320} << RECT{10, 20, 310, 320};
        QTest::newRow("left greater than right is swapped")
            << v << RECT{310, 20, 10, 320} << RECT{10, 20, 310, 320};
        QTest::newRow("top greater than bottom is swapped")
            << v << RECT{10, 320, 310, 20} << RECT{10, 20, 310, 320};
        QTest::newRow("100 px over the right edge")
            << v << RECT{1720, 100, 2020, 400} << RECT{1620, 100, 1920, 400};
        QTest::newRow("over the bottom edge")
            << v << RECT{100, 1000, 400, 1300} << RECT{100, 780, 400, 1080};
        QTest::newRow("over the left and top edges")
            << v << RECT{-50, -60, 250, 240} << RECT{0, 0, 300, 300};
        QTest::newRow("200 px wider, 50 px left of it")
            << v << RECT{-50, 10, 2070, 310} << RECT{0, 10, 1920, 310};
        QTest::newRow("taller than the screen")
            << v << RECT{10, -50, 310, 1200} << RECT{10, 0, 310, 1080};
        QTest::newRow("monitor left of the primary, window near its right edge")
            << RECT{-1280, 0, 1920, 1080} << RECT{1500, 100, 1900, 500}
            << RECT{1500, 100, 1900, 500};
        QTest::newRow("on the left monitor")
            << RECT{-1280, 0, 1920, 1080} << RECT{-1300, 10, -900, 410}
            << RECT{-1280, 10, -880, 410};
        QTest::newRow("int limits")
            << v << RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << RECT{0, 0, 1920, 1080};
        QTest::newRow("int limits swapped")
            << v << RECT{INT_MAX, INT_MAX, INT_MIN, INT_MIN} << RECT{0, 0, 1920, 1080};
        QTest::newRow("huge but partly on screen")
            << v << RECT{INT_MIN, 10, 100, 200} << RECT{0, 10, 1920, 200};
    }
    void repair()
    {
        QFETCH(RECT, screen);
        QFETCH(RECT, stored);
        QFETCH(RECT, expected);
        WINDOWPLACEMENT s = current();
        s.rcNormalPosition = stored;
        s.flags = 5;
        const WINDOWPLACEMENT r = RepairPlacement(s, current(), screen);
        QCOMPARE(r.rcNormalPosition, expected);
        QCOMPARE(r.flags, 5);
        QCOMPARE(r.length, 44);
    }

    void whollyOffScreenKeepsCurrentPlacement_data()
    {
        QTest::addColumn<RECT>("stored");
        QTest::newRow("disconnected monitor") << RECT{3000, 100, 3400, 500};
        QTest::newRow("above") << RECT{10, -900, 300, -100};
        QTest::newRow("empty") << RECT{10, 10, 10, 10};
        QTest::newRow("int max corner") << RECT{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    }
    void whollyOffScreenKeepsCurrentPlacement()
    {
        QFETCH(RECT, stored);
        WINDOWPLACEMENT s;
        s.rcNormalPosition = stored;
        s.showCmd = SW_SHOWMAXIMIZED;
        s.flags = 2;
        s.ptMaxPosition = {7, 7};
        const WINDOWPLACEMENT r = RepairPlacement(s, current(), RECT{0, 0, 1920, 1080});
        QCOMPARE(r, current());
    }

    void showState_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("now");
        QTest::addColumn<int>("expected");
        QTest::newRow("minimize becomes restore") << SW_MINIMIZE << SW_SHOWNORMAL << SW_RESTORE;
        QTest::newRow("minimize kept when minimised now")
            << SW_MINIMIZE << SW_MINIMIZE << SW_MINIMIZE;
        QTest::newRow("maximised now wins")
            << SW_SHOWNORMAL << SW_SHOWMAXIMIZED << SW_SHOWMAXIMIZED;
        QTest::newRow("normal stays") << SW_SHOWNORMAL << SW_SHOWNORMAL << SW_SHOWNORMAL;
        QTest::newRow("minimized stays") << SW_SHOWMINIMIZED << SW_SHOWNORMAL << SW_SHOWMINIMIZED;
    }
    void showState()
    {
        QFETCH(int, stored);
        QFETCH(int, now);
        QFETCH(int, expected);
        WINDOWPLACEMENT s = current();
        s.showCmd = stored;
        WINDOWPLACEMENT c = current();
        c.showCmd = now;
        QCOMPARE(RepairPlacement(s, c, RECT{0, 0, 1920, 1080}).showCmd, expected);
    }

    void saveNeverWritesMinimised()
    {
        Application app;
        app.setProfileName(QStringLiteral("tst_placement"));
        WINDOWPLACEMENT minimised = current();
        minimised.showCmd = SW_SHOWMINIMIZED;
        app.setPlacement(minimised);
        app.saveWindowPlacement();
        QSettings s(tavrel_test::sandbox->config + QStringLiteral("/Quenor/tst_placement.conf"),
                    QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Window/show")).toInt(), SW_RESTORE);
        QCOMPARE(s.value(QStringLiteral("Window/right")).toInt(), 400);
        QCOMPARE(s.allKeys().size(), 10);
    }

    void loadUsesWindowForMissingValues()
    {
        QFile::remove(tavrel_test::sandbox->config + QStringLiteral("/Quenor/tst_placement.conf"));
        Application app;
        app.setProfileName(QStringLiteral("tst_placement"));
        QWidget w;
        w.setGeometry(40, 50, 200, 150);
        app.loadWindowPlacement(&w);
        QCOMPARE(app.placement().rcNormalPosition, (RECT{40, 50, 240, 200}));
        QCOMPARE(app.placement().showCmd, SW_SHOWNORMAL);

        app.profile().writeInt(QStringLiteral("Window"), QStringLiteral("left"), 60);
        app.profile().writeInt(QStringLiteral("Window"), QStringLiteral("show"), 6);
        app.loadWindowPlacement(&w);
        QCOMPARE(app.placement().rcNormalPosition, (RECT{60, 50, 240, 200}));
        QCOMPARE(app.placement().showCmd, SW_RESTORE);
    }
};

TAVREL_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
