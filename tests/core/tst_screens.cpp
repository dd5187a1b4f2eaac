// The monitors' rectangles: which one holds a window, what the own maximise covers, and where
// a window goes when monitors come and go.
#include "core/screens.h"
#include "testmain.h"

#include <climits>

Q_DECLARE_METATYPE(ScreenAreas)

namespace
{
// A 1280 x 800 monitor at the origin with a 32-pixel panel along its bottom, and a 1024 x 768
// one to its right with a 24-pixel panel along its top.
const ScreenArea kLeft{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 768)};
const ScreenArea kRight{QRect(1280, 0, 1024, 768), QRect(1280, 24, 1024, 744)};
// A monitor above and left of the origin, with no panel.
const ScreenArea kAbove{QRect(-1024, -768, 1024, 768), QRect(-1024, -768, 1024, 768)};
const ScreenAreas kTwo{kLeft, kRight};
} // namespace

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void screenAt_data()
    {
        QTest::addColumn<ScreenAreas>("screens");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        QTest::newRow("on the first") << kTwo << QPoint(640, 400) << 0;
        QTest::newRow("on the second") << kTwo << QPoint(1500, 300) << 1;
        QTest::newRow("first's last column") << kTwo << QPoint(1279, 10) << 0;
        QTest::newRow("second's first column") << kTwo << QPoint(1280, 10) << 1;
        QTest::newRow("below the second, nearer the first") << kTwo << QPoint(1290, 790) << 0;
        QTest::newRow("far right: the second") << kTwo << QPoint(5000, 100) << 1;
        QTest::newRow("far left: the first") << kTwo << QPoint(-5000, 100) << 0;
        QTest::newRow("at the int limit") << kTwo << QPoint(INT_MAX, INT_MAX) << 1;
        QTest::newRow("left of the origin, above")
            << ScreenAreas{kLeft, kAbove} << QPoint(-10, -10) << 1;
        QTest::newRow("no monitors") << ScreenAreas{} << QPoint(0, 0) << -1;
    }
    void screenAt()
    {
        QFETCH(ScreenAreas, screens);
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        QCOMPARE(screenIndexAt(screens, point), expected);
    }

    void maximised_data()
    {
        QTest::addColumn<ScreenAreas>("screens");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<bool>("across");
        QTest::addColumn<QRect>("expected");
        const QRect both(0, 0, 2304, 768);
        QTest::newRow("on the first")
            << kTwo << QRect(100, 100, 400, 300) << false << kLeft.available;
        QTest::newRow("on the second")
            << kTwo << QRect(1400, 100, 400, 300) << false << kRight.available;
        QTest::newRow("across, centre on the second")
            << kTwo << QRect(1000, 100, 800, 300) << false << kRight.available;
        QTest::newRow("across, centre on the first")
            << kTwo << QRect(900, 100, 700, 300) << false << kLeft.available;
        QTest::newRow("centre off every monitor: the nearest")
            << kTwo << QRect(1700, 700, 400, 200) << false << kRight.available;
        QTest::newRow("wholly off to the left")
            << kTwo << QRect(-900, 100, 400, 300) << false << kLeft.available;
        QTest::newRow("monitor left of the origin")
            << ScreenAreas{kLeft, kAbove} << QRect(-800, -600, 400, 300) << false
            << kAbove.available;
        QTest::newRow("all monitors from the first")
            << kTwo << QRect(100, 100, 400, 300) << true << both;
        QTest::newRow("all monitors from the second")
            << kTwo << QRect(1400, 100, 400, 300) << true << both;
        QTest::newRow("all monitors, one left of the origin")
            << ScreenAreas{kLeft, kAbove} << QRect(100, 100, 400, 300) << true
            << QRect(-1024, -768, 2304, 1536);
        QTest::newRow("no available area named: the whole monitor")
            << ScreenAreas{{QRect(0, 0, 800, 600), QRect()}} << QRect(10, 10, 100, 100) << false
            << QRect(0, 0, 800, 600);
        QTest::newRow("no monitors")
            << ScreenAreas{} << QRect(10, 10, 100, 100) << false << QRect();
    }
    void maximised()
    {
        QFETCH(ScreenAreas, screens);
        QFETCH(QRect, window);
        QFETCH(bool, across);
        QFETCH(QRect, expected);
        QCOMPARE(maximisedGeometry(window, screens, across), expected);
    }

    void kept_data()
    {
        QTest::addColumn<ScreenAreas>("screens");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("expected");
        const ScreenAreas left{kLeft};
        QTest::newRow("on a monitor: stays")
            << kTwo << QRect(1400, 100, 400, 300) << QRect(1400, 100, 400, 300);
        QTest::newRow("over both: stays")
            << kTwo << QRect(1000, 100, 800, 300) << QRect(1000, 100, 800, 300);
        QTest::newRow("partly in the corner no monitor covers: stays")
            << kTwo << QRect(1200, 600, 400, 200) << QRect(1200, 600, 400, 200);
        QTest::newRow("second gone, window on it: shifted onto the first, size kept")
            << left << QRect(1400, 100, 400, 300) << QRect(880, 100, 400, 300);
        QTest::newRow("second gone, window partly on the first: shifted back")
            << left << QRect(1100, 100, 400, 300) << QRect(880, 100, 400, 300);
        QTest::newRow("second gone, window lower than the first's work area")
            << left << QRect(1400, 600, 400, 300) << QRect(880, 468, 400, 300);
        QTest::newRow("second gone, window larger than the first: cut")
            << left << QRect(1300, 0, 1500, 900) << QRect(0, 0, 1280, 768);
        QTest::newRow("first gone, window on it: onto the second's work area")
            << ScreenAreas{kRight} << QRect(100, 0, 400, 300) << QRect(1280, 24, 400, 300);
        QTest::newRow("monitor left of the origin gone")
            << left << QRect(-900, -700, 400, 300) << QRect(0, 0, 400, 300);
        QTest::newRow("at the int limits")
            << left << QRect(QPoint(INT_MAX - 10, INT_MAX - 10), QPoint(INT_MAX, INT_MAX))
            << QRect(1269, 757, 11, 11);
        QTest::newRow("no monitors: stays")
            << ScreenAreas{} << QRect(1400, 100, 400, 300) << QRect(1400, 100, 400, 300);
    }
    void kept()
    {
        QFETCH(ScreenAreas, screens);
        QFETCH(QRect, window);
        QFETCH(QRect, expected);
        QCOMPARE(keptOnScreens(window, screens), expected);
    }
};

TAVREL_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
