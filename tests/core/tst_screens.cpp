// The monitors' rectangles: which one holds a window, what the own maximise covers, and where
// a window goes when monitors come and go.
#include "core/placement.h"
#include "core/screens.h"
#include "testmain.h"

#include <climits>

// Checks the functions that choose a monitor or fit a window to the monitors, using lists of
// made-up rectangles, so no real monitor has to be present. Each test slot passes the rows of its
// "_data" slot to one function and compares the result. A monitor is known by its index, so the
// order within a list matters. The shared layouts cover touching monitors, one at negative
// coordinates and a corner of the bounding rectangle that no monitor covers. Empty lists are tried
// for each function as well.
Q_DECLARE_METATYPE(ScreenAreas)

namespace
{
// A 1280 x 800 monitor at the origin with a 32-pixel panel along its bottom, and a 1024 x 768
// one to its right with a 24-pixel panel along its top.
const ScreenArea kLeft{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 768)};
// The available area starts at y = 24 and ends with the monitor, as 24 + 744 = 768.
const ScreenArea kRight{QRect(1280, 0, 1024, 768), QRect(1280, 24, 1024, 744)};
// A monitor above and left of the origin, with no panel.
const ScreenArea kAbove{QRect(-1024, -768, 1024, 768), QRect(-1024, -768, 1024, 768)};
// Index 0 is the left monitor and index 1 the right one. The right one is 32 rows shorter, which
// leaves a strip under it that belongs to neither.
const ScreenAreas kTwo{kLeft, kRight};
// A tall monitor at the origin and a short one to its right: a dead corner under the second.
const ScreenArea kTall{QRect(0, 0, 1280, 1080), QRect(0, 0, 1280, 1080)};
const ScreenArea kShort{QRect(1280, 0, 1280, 600), QRect(1280, 0, 1280, 600)};
// The bounding rectangle is 2560 x 1080; x from 1280 and y from 600 on is the dead corner.
const ScreenAreas kTallShort{kTall, kShort};
} // namespace

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    // A point on a monitor gives that monitor's index, any other point the nearest one's.
    void screenAt_data()
    {
        QTest::addColumn<ScreenAreas>("screens");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");
        QTest::newRow("on the first") << kTwo << QPoint(640, 400) << 0;
        QTest::newRow("on the second") << kTwo << QPoint(1500, 300) << 1;
        // A width of 1280 from x = 0 covers the columns 0 to 1279, so 1280 already belongs to the
        // second.
        QTest::newRow("first's last column") << kTwo << QPoint(1279, 10) << 0;
        QTest::newRow("second's first column") << kTwo << QPoint(1280, 10) << 1;
        // About 10 pixels right of the first monitor but over 20 below the second, which ends at y
        // = 768.
        QTest::newRow("below the second, nearer the first") << kTwo << QPoint(1290, 790) << 0;
        QTest::newRow("far right: the second") << kTwo << QPoint(5000, 100) << 1;
        QTest::newRow("far left: the first") << kTwo << QPoint(-5000, 100) << 0;
        // Both distances are close to INT_MAX, so adding or squaring them would overflow an int.
        QTest::newRow("at the int limit") << kTwo << QPoint(INT_MAX, INT_MAX) << 1;
        QTest::newRow("left of the origin, above")
            << ScreenAreas{kLeft, kAbove} << QPoint(-10, -10) << 1;
        // -1 is no valid index; a caller has to test for it before using the list.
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
        // The bounding rectangle of both available areas: the second's ends at x = 2304, and both
        // end at y = 768. Its top is the first's 0, not the second's 24.
        const QRect both(0, 0, 2304, 768);
        QTest::newRow("on the first")
            << kTwo << QRect(100, 100, 400, 300) << false << kLeft.available;
        QTest::newRow("on the second")
            << kTwo << QRect(1400, 100, 400, 300) << false << kRight.available;
        // The centre decides, not the corner: 1000 + 800 / 2 = 1400, which is past 1280. In the
        // next row 900 + 700 / 2 = 1250 is still on the first.
        QTest::newRow("across, centre on the second")
            << kTwo << QRect(1000, 100, 800, 300) << false << kRight.available;
        QTest::newRow("across, centre on the first")
            << kTwo << QRect(900, 100, 700, 300) << false << kLeft.available;
        // The centre (1900, 800) is some 30 rows below the second monitor and over 600 columns
        // from the first.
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
        // An empty available area counts as not known and is replaced by the monitor's full
        // geometry.
        QTest::newRow("no available area named: the whole monitor")
            << ScreenAreas{{QRect(0, 0, 800, 600), QRect()}} << QRect(10, 10, 100, 100) << false
            << QRect(0, 0, 800, 600);
        // Without monitors the result is a null rectangle, while keptOnScreens returns the window
        // as it was.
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

    // A window that needs no help is returned unchanged, even over two monitors or partly over no
    // monitor. Otherwise it is shifted into the available area, and cut only where it is larger
    // than that.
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
        // The right edge has to be 1280, so the left one becomes 1280 - 400 = 880; y already fits
        // and stays.
        QTest::newRow("second gone, window on it: shifted onto the first, size kept")
            << left << QRect(1400, 100, 400, 300) << QRect(880, 100, 400, 300);
        QTest::newRow("second gone, window partly on the first: shifted back")
            << left << QRect(1100, 100, 400, 300) << QRect(880, 100, 400, 300);
        // The bottom is held to the available 768, not to the monitor's 800: 768 - 300 = 468.
        QTest::newRow("second gone, window lower than the first's work area")
            << left << QRect(1400, 600, 400, 300) << QRect(880, 468, 400, 300);
        QTest::newRow("second gone, window larger than the first: cut")
            << left << QRect(1300, 0, 1500, 900) << QRect(0, 0, 1280, 768);
        // y goes from 0 to 24, as the window must also clear the panel along the top.
        QTest::newRow("first gone, window on it: onto the second's work area")
            << ScreenAreas{kRight} << QRect(100, 0, 400, 300) << QRect(1280, 24, 400, 300);
        QTest::newRow("monitor left of the origin gone")
            << left << QRect(-900, -700, 400, 300) << QRect(0, 0, 400, 300);
        // Built from two inclusive corners, so it is 11 x 11, and its exclusive right edge would
        // be INT_MAX + 1. It lands at 1280 - 11 = 1269 and 768 - 11 = 757.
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

    // At start: the stored rectangle repaired onto the monitors' bounding rectangle, and one
    // between the monitors brought onto the nearest one; the rest of the placement kept.
    void atStart_data()
    {
        QTest::addColumn<ScreenAreas>("screens");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expected");
        // The centre (1677, 850) is about 250 from the short monitor and 400 from the tall one.
        // The window goes up until its bottom is at 600: 600 - 300 = 300.
        QTest::newRow("in the dead corner: onto the short monitor above it")
            << kTallShort << QRect(1500, 700, 355, 300) << QRect(1500, 300, 355, 300);
        // Now the centre (1440, 975) is about 160 from the tall monitor and 375 from the short
        // one, so x becomes 1280 - 300 = 980.
        QTest::newRow("in the dead corner, nearer the tall monitor: onto it")
            << kTallShort << QRect(1290, 900, 300, 150) << QRect(980, 900, 300, 150);
        QTest::newRow("reaching into the dead corner from a monitor: stays")
            << kTallShort << QRect(1500, 400, 355, 300) << QRect(1500, 400, 355, 300);
        QTest::newRow("wholly on a monitor: stays")
            << kTallShort << QRect(100, 700, 355, 300) << QRect(100, 700, 355, 300);
        QTest::newRow("partly beyond the bounding rectangle: shifted back")
            << kTallShort << QRect(2400, 100, 355, 300) << QRect(2205, 100, 355, 300);
        // Two steps: into the bounding rectangle at (2560 - 355, 1080 - 300) = (2205, 780), which
        // is still in the dead corner, then up onto the short monitor at y = 300.
        QTest::newRow("beyond the dead corner: shifted back, then onto a monitor")
            << kTallShort << QRect(2400, 900, 355, 300) << QRect(2205, 300, 355, 300);
        QTest::newRow("off every monitor: the window's own placement")
            << kTallShort << QRect(5000, 5000, 355, 300) << QRect(10, 20, 355, 300);
        QTest::newRow("no monitors: the window's own placement")
            << ScreenAreas{} << QRect(1500, 700, 355, 300) << QRect(10, 20, 355, 300);
    }
    void atStart()
    {
        QFETCH(ScreenAreas, screens);
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        WindowPlacement current;
        current.normalGeometry = QRect(10, 20, 355, 300);
        WindowPlacement read;
        read.normalGeometry = stored;
        // The flags and the state differ from those of current, so the checks below can tell which
        // placement was returned.
        read.flags = 2;
        read.state = WindowPlacement::State::Maximised;
        const WindowPlacement placed = placementOnScreens(read, current, screens);
        QCOMPARE(placed.normalGeometry, expected);
        // Worked out from the expected rectangle alone, so no row may expect (10, 20, 355, 300)
        // for a stored placement that is kept.
        const bool kept = expected != current.normalGeometry;
        QCOMPARE(placed.flags, kept ? 2 : 0);
        QCOMPARE(placed.state,
                 kept ? WindowPlacement::State::Maximised : WindowPlacement::State::Normal);
    }

    // A dialog opens on the monitor holding its owner's centre, the nearest when none does,
    // the first without an owner.
    void dialogMonitor_data()
    {
        QTest::addColumn<ScreenAreas>("screens");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("owner on the second")
            << kTwo << QRect(1400, 100, 500, 450) << kRight.geometry;
        QTest::newRow("owner on the first") << kTwo << QRect(100, 100, 500, 450) << kLeft.geometry;
        // The centre is at x = 1100 + 500 / 2 = 1350, past the border at 1280. The answer is the
        // monitor's full geometry, panel included.
        QTest::newRow("owner mostly on the second")
            << kTwo << QRect(1100, 100, 500, 450) << kRight.geometry;
        QTest::newRow("owner in the dead corner, nearer the short one")
            << kTallShort << QRect(1500, 700, 355, 300) << kShort.geometry;
        QTest::newRow("no owner: the first") << kTwo << QRect() << kLeft.geometry;
        QTest::newRow("no monitors") << ScreenAreas{} << QRect(1400, 100, 500, 450) << QRect();
        QTest::newRow("no owner, no monitors") << ScreenAreas{} << QRect() << QRect();
    }
    void dialogMonitor()
    {
        QFETCH(ScreenAreas, screens);
        QFETCH(QRect, owner);
        QFETCH(QRect, expected);
        // The leading :: is needed: inside the class the plain name means this test slot, which
        // hides the function under test.
        QCOMPARE(::dialogMonitor(owner, screens), expected);
    }
};

TAVREL_TEST_MAIN(TestScreens)
#include "tst_screens.moc"
