/*
 * Feeds a WindowDrag hand-built mouse events over a real shown widget and compares the geometry
 * the widget ends with. Each row names the edges held, the kind of pointer, the travels and the
 * rectangle expected. The test begins the drag with a press, passes moves on for as long as
 * takesMoves holds, and ends it. The events go straight to the drag's own methods, not through the
 * widget.
 */
#include "overlay/windowdrag.h"
#include "testmain.h"

#include <QMouseEvent>
#include <QPointingDevice>
#include <QStyleHints>
#include <QWidget>

class TestWindowDrag : public QObject
{
    Q_OBJECT

private slots:
    // Offscreen no window manager takes a drag: past the drag distance the window is moved or
    // sized by hand, by the whole travel from the press, the size held to the minimum. Short
    // of it, or with the button let go before it, nothing moves, and no later move does. A
    // finger drags at once.
    void drag_data()
    {
        // Qt::Edges as an int, turned back at begin; 0 holds no edge, so the whole window moves.
        QTest::addColumn<int>("edges");
        QTest::addColumn<bool>("finger");
        QTest::addColumn<QList<QPoint>>("travels"); // from the press, the button held
        QTest::addColumn<bool>("releasedFirst");    // a move without the button before them
        QTest::addColumn<QRect>("expected");
        // Taken from the platform, so the rows hold for whatever distance it sets. The two parts
        // of shortOf add up to d - 1: with d = 10 it is (5, 4), a Manhattan length of 9.
        const int d = QGuiApplication::styleHints()->startDragDistance();
        const QPoint shortOf(d / 2, d - 1 - d / 2);
        const QRect start(100, 80, 300, 200);
        const int none = 0, rightBottom = Qt::RightEdge | Qt::BottomEdge,
                  leftTop = Qt::LeftEdge | Qt::TopEdge;
        QTest::newRow("background, short of the distance")
            << none << false << QList<QPoint>{shortOf} << false << start;
        QTest::newRow("background, past it")
            << none << false << QList<QPoint>{shortOf, QPoint(40, 25)} << false
            << start.translated(40, 25);
        // The second travel also counts from the press: the window ends at (90, 85), not at (130,
        // 110) as it would if the travels were added up.
        QTest::newRow("background, back again")
            << none << false << QList<QPoint>{QPoint(40, 25), QPoint(-10, 5)} << false
            << start.translated(-10, 5);
        QTest::newRow("button let go first")
            << none << false << QList<QPoint>{QPoint(40, 25)} << true << start;
        QTest::newRow("bottom-right corner")
            << rightBottom << false << QList<QPoint>{QPoint(40, 25)} << false
            << start.adjusted(0, 0, 40, 25);
        QTest::newRow("top-left corner") << leftTop << false << QList<QPoint>{QPoint(30, 20)}
                                         << false << start.adjusted(30, 20, 0, 0);
        // The travel would leave 20 x 10, so the 120 x 90 minimum holds and the bottom-right
        // corner stays put, giving a top left of (280, 190). The + 1 is there because
        // QRect::right() is left + width - 1.
        QTest::newRow("held to the minimum")
            << leftTop << false << QList<QPoint>{QPoint(280, 190)} << false
            << QRect(start.right() + 1 - 120, start.bottom() + 1 - 90, 120, 90);
        // The same travel as in the first row, where the mouse moves nothing.
        QTest::newRow("finger, short of the distance")
            << none << true << QList<QPoint>{shortOf} << false << start.translated(shortOf);
        QTest::newRow("finger on the corner")
            << rightBottom << true << QList<QPoint>{shortOf} << false
            << start.adjusted(0, 0, shortOf.x(), shortOf.y());
    }
    void drag()
    {
        QFETCH(int, edges);
        QFETCH(bool, finger);
        QFETCH(QList<QPoint>, travels);
        QFETCH(bool, releasedFirst);
        QFETCH(QRect, expected);
        QWidget window(nullptr, Qt::FramelessWindowHint);
        // The "held to the minimum" row counts on this very size.
        window.setMinimumSize(120, 90);
        const QRect start(100, 80, 300, 200);
        window.setGeometry(start);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Set again once exposed, as showing may have placed the window elsewhere; every expected
        // rectangle is worked out from start.
        window.setGeometry(start);
        QCoreApplication::processEvents();
        QCOMPARE(window.geometry(), start);
        const QPointingDevice touch(
            QStringLiteral("finger"), 7, QInputDevice::DeviceType::TouchScreen,
            QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0);
        const QPointingDevice* device = finger ? &touch : QPointingDevice::primaryPointingDevice();
        const QPoint pressed = start.topLeft() + QPoint(50, 10);
        // The global point counts from the fixed press, the local one from where the window is
        // now, since earlier moves may have shifted it. So build each event just before it is
        // delivered.
        const auto event = [&](QEvent::Type type, QPoint travel, Qt::MouseButton button,
                               Qt::MouseButtons held) {
            const QPoint global = pressed + travel;
            return QMouseEvent(type, QPointF(global - window.pos()), QPointF(global), button, held,
                               Qt::NoModifier, device);
        };

        WindowDrag drag(window);
        QVERIFY(!drag.takesMoves());
        const QMouseEvent press =
            event(QEvent::MouseButtonPress, QPoint(), Qt::LeftButton, Qt::LeftButton);
        drag.begin(&press, Qt::Edges(edges));
        QVERIFY(drag.takesMoves());
        // A move with no button held ends the drag, so the loop below stops before delivering its
        // travel.
        if (releasedFirst) {
            const QMouseEvent up = event(QEvent::MouseMove, QPoint(1, 0), Qt::NoButton, {});
            drag.moveTo(&up);
            QVERIFY(!drag.takesMoves());
        }
        for (const QPoint& travel : travels) {
            if (!drag.takesMoves()) break;
            const QMouseEvent move = event(QEvent::MouseMove, travel, Qt::NoButton, Qt::LeftButton);
            drag.moveTo(&move);
        }
        // Compared before end(), so the moves alone must have brought the window there.
        QCOMPARE(window.geometry(), expected);
        drag.end();
        QVERIFY(!drag.takesMoves());
    }
};

TAVREL_TEST_MAIN(TestWindowDrag)
#include "tst_windowdrag.moc"
