// Pure geometry of the panels: axes and words, mask hit zones and drags, band arithmetic,
// time-line cells.
#include "core/geometry.h"
#include "modes/axes.h"
#include "modes/axespanel.h"
#include "modes/maskpanel.h"
#include "modes/timelinepanel.h"
#include "testmain.h"

#include <climits>

class TestModeGeometry : public QObject
{
    Q_OBJECT
private slots:
    void arrowsAndTicks()
    {
        // 301 rows: the horizontal axis and the arrowhead's tip lie on row 150.
        const axes::Shapes s = axes::shapes(AxisKind::Space, 500, 301);
        // The shafts are 3 pixels thick around the centre lines and keep 20 pixels from the far
        // edge: 25 + 256 = 281 = 301 - 20, and 20 + 460 = 480 = 500 - 20.
        QCOMPARE(s.lines.size(), 2u);
        QCOMPARE(s.lines[0], QRect(249, 25, 3, 256));
        QCOMPARE(s.lines[1], QRect(20, 149, 460, 3));
        QCOMPARE(s.heads[1][1], QPoint(480, 150));
        QCOMPARE(s.heads[0][1], QPoint(250, 23)); // up: 2 above the shaft's start

        // Downward head: tip at H - 23, shaft on to H - 20.
        const axes::Shapes v = axes::shapes(AxisKind::TimeVertical, 400, 1100);
        QCOMPARE(v.heads[0][1], QPoint(200, 1077));
        // QRect::bottom() is the last row inside, so 1079 means an exclusive edge of 1080, which
        // is 1100 - 20.
        QCOMPARE(v.lines[0].bottom(), 1079);
        // 400 / 6 truncates to 66, so the tick runs from 200 - 66 = 134 to 266 exclusive, 132
        // pixels long.
        QCOMPARE(v.lines[1], QRect(134, 549, 132, 3)); // tick W/2 -+ W/6 on H/2

        const axes::Shapes h = axes::shapes(AxisKind::TimeHorizontal, 1100, 400);
        // The horizontal time axis swaps the roles of x and y, so the same numbers appear
        // transposed.
        QCOMPARE(h.lines[1], QRect(549, 134, 3, 132));

        QVERIFY(axes::shapes(AxisKind::None, 500, 500).lines.empty());
        QVERIFY(axes::shapes(AxisKind::None, 500, 500).heads.empty());
        // A tiny area: shafts run backwards, still well formed.
        const axes::Shapes tiny = axes::shapes(AxisKind::Space, 3, 3);
        // With a size of 3 the far end of a shaft falls at 3 - 20 = -17, before its start. The
        // rectangles must still have no negative size.
        for (const QRect& r : tiny.lines)
            QVERIFY(r.width() >= 0 && r.height() >= 0);
    }

    void words()
    {
        QCOMPARE(axes::words(AxisKind::Space, ModeGroup::Axes).top, QStringLiteral("Haut / Loin"));
        QCOMPARE(axes::words(AxisKind::Space, ModeGroup::Axes).bottom,
                 QStringLiteral("Bas / Près"));
        QCOMPARE(axes::words(AxisKind::Orientation, ModeGroup::Axes).left, QStringLiteral("Ouest"));
        QCOMPARE(axes::words(AxisKind::TimeHorizontal, ModeGroup::Axes).right,
                 QStringLiteral("Après"));
        // Ends that an axis does not use give an empty word: a horizontal time axis has no top,
        // and a vertical one has no right.
        QVERIFY(axes::words(AxisKind::TimeHorizontal, ModeGroup::Axes).top.isEmpty());
        QVERIFY(axes::words(AxisKind::TimeVertical, ModeGroup::Time).right.isEmpty());
        QVERIFY(axes::words(AxisKind::None, ModeGroup::Mask).left.isEmpty());
    }

    void labelPlacement_data()
    {
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("W");
        QTest::addColumn<int>("H");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("cx");
        QTest::addColumn<QPoint>("expected");
        const int R = int(axes::End::Right), L = int(axes::End::Left), T = int(axes::End::Top),
                  B = int(axes::End::Bottom);
        QTest::newRow("right ends at the edge, H/2 + 10")
            << R << 500 << 301 << 55 << 77 << QPoint(423, 160);
        // (11 - 20) / 2 truncates to -4, and -4 + 20 gives 16. Rounding down would give 15.
        QTest::newRow("right, negative half truncates toward zero")
            << R << 500 << 11 << 55 << 10 << QPoint(490, 16);
        // The height comes from the word's width, not its line height: 300 / 2 - 40 / 2 = 130. The
        // next row's 42 moves it up by one.
        QTest::newRow("left lifted by half its width")
            << L << 500 << 300 << 55 << 40 << QPoint(2, 130);
        QTest::newRow("left one pixel wider") << L << 500 << 300 << 55 << 42 << QPoint(2, 129);
        // The middle of 55 and 500 - 55 = 445 is 250, less half of the width 100.
        QTest::newRow("top centred between m and W - m")
            << T << 500 << 300 << 55 << 100 << QPoint(200, 2);
        QTest::newRow("bottom ends at the bottom edge")
            << B << 500 << 300 << 55 << 100 << QPoint(200, 280);
        // The right word's place does not depend on m, so an extreme m must neither move it nor
        // overflow on the way.
        QTest::newRow("extreme m saturates")
            << R << 500 << 300 << INT_MAX << 10 << QPoint(490, 160);
    }
    void labelPlacement()
    {
        QFETCH(int, end);
        QFETCH(int, W);
        QFETCH(int, H);
        QFETCH(int, m);
        QFETCH(int, cx);
        QFETCH(QPoint, expected);
        // The last argument is the line height, 20 for all rows. The table holds the end as an
        // int, cast back here.
        QCOMPARE(axes::labelOrigin(axes::End(end), W, H, m, cx, 20), expected);
    }

    void hitZones_data()
    {
        QTest::addColumn<QRect>("opening");
        QTest::addColumn<int>("t");
        QTest::addColumn<QPoint>("p");
        QTest::addColumn<MaskZone>("zone");
        // The edges are 10 and 50 exclusive. A frame of 5 covers 10 to 14 and 45 to 49 on each
        // axis, and the handle covers 48 to 67.
        const QRect def(10, 10, 40, 40);
        // The same area with its edges stored the other way round: left and top are 50, the
        // exclusive right and bottom are 10.
        const QRect inv(50, 50, -40, -40);
        // The top-left corner has no diagonal zone of its own; its square answers as the top edge.
        QTest::newRow("top-left square is top") << def << 5 << QPoint(10, 10) << MaskZone::Top;
        QTest::newRow("top") << def << 5 << QPoint(44, 14) << MaskZone::Top;
        QTest::newRow("top right") << def << 5 << QPoint(45, 10) << MaskZone::TopRight;
        QTest::newRow("bottom left") << def << 5 << QPoint(14, 49) << MaskZone::BottomLeft;
        QTest::newRow("bottom") << def << 5 << QPoint(15, 45) << MaskZone::Bottom;
        QTest::newRow("bottom right") << def << 5 << QPoint(47, 47) << MaskZone::BottomRight;
        // This point lies in both the bottom-right square and the handle, so the handle has to be
        // tested first.
        QTest::newRow("handle beats the corner") << def << 5 << QPoint(48, 48) << MaskZone::Handle;
        QTest::newRow("handle outside") << def << 5 << QPoint(67, 67) << MaskZone::Handle;
        QTest::newRow("past handle") << def << 5 << QPoint(68, 67) << MaskZone::None;
        QTest::newRow("left") << def << 5 << QPoint(14, 15) << MaskZone::Left;
        QTest::newRow("right") << def << 5 << QPoint(49, 44) << MaskZone::Right;
        QTest::newRow("transparent part") << def << 5 << QPoint(30, 30) << MaskZone::None;
        QTest::newRow("mask") << def << 5 << QPoint(9, 30) << MaskZone::None;
        QTest::newRow("right edge exclusive") << def << 5 << QPoint(50, 30) << MaskZone::None;
        QTest::newRow("no frame: no edge") << def << 0 << QPoint(10, 10) << MaskZone::None;
        // Without a frame the edges cannot be grabbed, but the opening can still be moved by its
        // handle.
        QTest::newRow("no frame: handle") << def << 0 << QPoint(49, 49) << MaskZone::Handle;
        // Zones are named by what is shown. The shown top edge here is the stored bottom.
        QTest::newRow("inverted: shown top") << inv << 5 << QPoint(20, 10) << MaskZone::Top;
        QTest::newRow("inverted: shown right") << inv << 5 << QPoint(49, 30) << MaskZone::Right;
        QTest::newRow("inverted: handle at shown corner")
            << inv << 5 << QPoint(60, 60) << MaskZone::Handle;
        // The top and left strips end before -1, while the right and bottom ones start at INT_MAX
        // - INT_MAX = 0. The point (0, 0) is therefore in the last two only, provided no sum
        // wraps.
        QTest::newRow("extreme edges")
            << QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX - 1, INT_MAX - 1)) << INT_MAX
            << QPoint(0, 0) << MaskZone::BottomRight;
    }
    void hitZones()
    {
        QFETCH(QRect, opening);
        QFETCH(int, t);
        QFETCH(QPoint, p);
        QFETCH(MaskZone, zone);
        QCOMPARE(mask::hitTest(p, opening, mask::handle(opening), t), zone);
    }

    void cursors()
    {
        QCOMPARE(mask::zoneCursor(MaskZone::Handle), Qt::SizeAllCursor);
        QCOMPARE(mask::zoneCursor(MaskZone::Top), Qt::SizeVerCursor);
        QCOMPARE(mask::zoneCursor(MaskZone::Right), Qt::SizeHorCursor);
        QCOMPARE(mask::zoneCursor(MaskZone::TopRight), Qt::SizeBDiagCursor);
        QCOMPARE(mask::zoneCursor(MaskZone::BottomLeft), Qt::SizeBDiagCursor);
        // The other diagonal is used for this corner alone, as the top-left square answers as Top.
        QCOMPARE(mask::zoneCursor(MaskZone::BottomRight), Qt::SizeFDiagCursor);
    }

    void drags_data()
    {
        QTest::addColumn<QRect>("opening");
        QTest::addColumn<MaskZone>("zone");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<QRect>("expected");
        const QRect def(10, 10, 40, 40);
        QTest::newRow("handle moves")
            << def << MaskZone::Handle << QPoint(3, -4) << QRect(13, 6, 40, 40);
        // A single-edge zone takes only its own axis: the 3 across is ignored, and the height
        // shrinks from 40 to 36 as the bottom stays at 50.
        QTest::newRow("top") << def << MaskZone::Top << QPoint(3, 4) << QRect(10, 14, 40, 36);
        // The top passes the bottom at 50 and lands on 70, so the height becomes 50 - 70 = -20.
        // The inverted rectangle is kept as it is, not swapped.
        QTest::newRow("top below bottom accepted")
            << def << MaskZone::Top << QPoint(0, 60) << QRect(10, 70, 40, -20);
        QTest::newRow("bottom left")
            << def << MaskZone::BottomLeft << QPoint(-2, 5) << QRect(8, 10, 42, 45);
        QTest::newRow("top right")
            << def << MaskZone::TopRight << QPoint(7, 1) << QRect(10, 11, 47, 39);
        QTest::newRow("none") << def << MaskZone::None << QPoint(7, 1) << def;
        // The stored bottom moves from 10 to 15 while the stored top stays at 50, giving a height
        // of -35.
        QTest::newRow("inverted: shown top is stored bottom")
            << QRect(50, 50, -40, -40) << MaskZone::Top << QPoint(0, 5) << QRect(50, 50, -40, -35);
        // The stored left moves from 50 to 55 and the stored right stays at 10, giving a width of
        // -45.
        QTest::newRow("inverted: shown right is stored left")
            << QRect(50, 50, -40, -40) << MaskZone::Right << QPoint(5, 0)
            << QRect(55, 50, -45, -40);
        // Each edge is held at its own limit. The left cannot go below INT_MIN while the right
        // still moves by 5, so the width changes although the handle was dragged.
        QTest::newRow("saturates")
            << QRect(QPoint(INT_MIN, 0), QPoint(INT_MAX - 1, 9)) << MaskZone::Handle
            << QPoint(-5, 0) << QRect(QPoint(INT_MIN, 0), QPoint(INT_MAX - 6, 9));
        // An exclusive right edge cannot go below INT_MIN + 1 (the last column INT_MIN).
        QTest::newRow("right edge held at its limit")
            << QRect(QPoint(INT_MIN, 0), QPoint(INT_MIN, 9)) << MaskZone::Right << QPoint(-5, 0)
            << QRect(QPoint(INT_MIN, 0), QPoint(INT_MIN, 9));
    }
    void drags()
    {
        QFETCH(QRect, opening);
        QFETCH(MaskZone, zone);
        QFETCH(QPoint, delta);
        QFETCH(QRect, expected);
        // The zone is turned into stored edges before the drag, because applyDrag changes the
        // opening in place.
        const mask::DragEdges e = mask::dragEdges(zone, opening);
        mask::applyDrag(opening, e, delta.x(), delta.y());
        QCOMPARE(opening, expected);
    }

    // The area between the edges, whichever way round they are: swapping the first and the
    // last pixel (left() and right()) would be one pixel off.
    void normalised_data()
    {
        QTest::addColumn<QRect>("opening");
        QTest::addColumn<QRect>("expected");
        const QRect upright(10, 10, 40, 40);
        QTest::newRow("upright stays") << upright << upright;
        QTest::newRow("inverted both ways") << QRect(50, 50, -40, -40) << upright;
        QTest::newRow("inverted across") << QRect(50, 10, -40, 40) << upright;
        QTest::newRow("inverted down") << QRect(10, 50, 40, -40) << upright;
        // The edges are 11 and 10 exclusive, so the area is the single column 10. Swapping left()
        // and right() instead would miss this by one.
        QTest::newRow("inverted by one pixel") << QRect(11, 10, -1, 40) << QRect(10, 10, 1, 40);
        QTest::newRow("empty stays where it is") << QRect(20, 30, 0, 0) << QRect(20, 30, 0, 0);
        const QRect plane(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX - 1, INT_MAX - 1));
        QTest::newRow("whole plane") << plane << plane;
        // The last pixel INT_MIN means an exclusive edge of INT_MIN + 1, which becomes the new
        // left. The old left INT_MAX becomes the exclusive right, so the last pixel is INT_MAX -
        // 1.
        QTest::newRow("inverted plane")
            << QRect(QPoint(INT_MAX, INT_MAX), QPoint(INT_MIN, INT_MIN))
            << QRect(QPoint(INT_MIN + 1, INT_MIN + 1), QPoint(INT_MAX - 1, INT_MAX - 1));
    }
    void normalised()
    {
        QFETCH(QRect, opening);
        QFETCH(QRect, expected);
        QCOMPARE(mask::normalised(opening), expected);
        // A normalised opening must come back unchanged, so applying it twice is harmless.
        QCOMPARE(mask::normalised(expected), expected);
    }

    void maskShapes()
    {
        // The handle starts 2 pixels inside the bottom-right corner at (50, 50) and reaches beyond
        // the opening.
        QCOMPARE(mask::handle(QRect(10, 10, 40, 40)), QRect(48, 48, 20, 20));
        QCOMPARE(mask::inner(QRect(10, 10, 40, 40), 5), QRect(15, 15, 30, 30));
        // Two frame sides need 10 pixels and the opening has 8, so the inner edges cross and the
        // result must be empty.
        QVERIFY(mask::inner(QRect(10, 10, 8, 40), 5).isEmpty()); // frame wider than opening
        QCOMPARE(mask::inner(QRect(50, 50, -40, -40), 5), QRect(15, 15, 30, 30));
    }

    // Reading line by line: one step is the see-through height (or width), and the opening
    // never leaves the panel.
    void steps_data()
    {
        QTest::addColumn<QRect>("opening");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("step");
        QTest::addColumn<QRect>("expected");
        const QRect o = geometry::fromEdges(40, 30, 160, 130); // inner 110 x 90 with a frame of 5
        const int down = int(mask::Step::Down), up = int(mask::Step::Up);
        const int right = int(mask::Step::Right), left = int(mask::Step::Left);
        // One step down is the inner height 100 - 2 * 5 = 90, so the top goes from 30 to 120 and
        // the size stays.
        QTest::newRow("down") << o << 5 << down << geometry::fromEdges(40, 120, 160, 220);
        // A full step would put the top at 30 - 90 = -60. It stops at 0 with the height still 100.
        QTest::newRow("up, stopped at the top")
            << o << 5 << up << geometry::fromEdges(40, 0, 160, 100);
        QTest::newRow("right") << o << 5 << right << geometry::fromEdges(150, 30, 270, 130);
        QTest::newRow("left, stopped at the edge")
            << o << 5 << left << geometry::fromEdges(0, 30, 120, 130);
        // The full step would end at 440 in a panel 400 high, so the opening is held at 300 to
        // 400.
        QTest::newRow("down, stopped at the bottom")
            << geometry::fromEdges(40, 250, 160, 350) << 5 << down
            << geometry::fromEdges(40, 300, 160, 400);
        QTest::newRow("at the bottom already") << geometry::fromEdges(40, 300, 160, 400) << 5
                                               << down << geometry::fromEdges(40, 300, 160, 400);
        QTest::newRow("no frame") << o << 0 << down << geometry::fromEdges(40, 130, 160, 230);
        // A frame of 60 leaves nothing see-through, which would make the step zero or negative.
        // The whole height of 100 is used instead.
        QTest::newRow("frame fills the opening")
            << o << 60 << down << geometry::fromEdges(40, 130, 160, 230);
        // Both stored edges move by the same 90, so the top stays larger than the bottom.
        QTest::newRow("inverted stays inverted") << geometry::fromEdges(160, 130, 40, 30) << 5
                                                 << down << geometry::fromEdges(160, 220, 40, 120);
        // An opening 950 high cannot fit in 400. When both limits cannot be met, the top edge wins
        // and is put at 0.
        QTest::newRow("taller than the panel: top first")
            << geometry::fromEdges(40, -50, 160, 900) << 5 << up
            << geometry::fromEdges(40, 0, 160, 950);
        // A step up alone would leave the top at 710, so the result is held at 400 - 100 = 300.
        QTest::newRow("outside, brought back") << geometry::fromEdges(40, 800, 160, 900) << 5 << up
                                               << geometry::fromEdges(40, 300, 160, 400);
        // A vertical step leaves the left and right edges alone even when they are outside the
        // panel. The top is brought to 0 and the bottom saturates at INT_MAX, so the height is not
        // kept here.
        QTest::newRow("extreme edges")
            << geometry::fromEdges(INT_MIN, INT_MIN, INT_MAX, INT_MAX) << INT_MIN << down
            << geometry::fromEdges(INT_MIN, 0, INT_MAX, INT_MAX);
    }
    void steps()
    {
        QFETCH(QRect, opening);
        QFETCH(int, thickness);
        QFETCH(int, step);
        QFETCH(QRect, expected);
        QCOMPARE(mask::stepped(opening, thickness, QSize(500, 400), mask::Step(step)), expected);
    }

    void plusMinus_data()
    {
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("m");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("expected");
        // The numbers follow one step of 5 up and one step back for each limit exceeded: 100 + 5 -
        // 5 - 5 = 95.
        QTest::newRow("+ beyond both limits") << true << 100 << QSize(200, 200) << 95;
        QTest::newRow("+ grows") << true << 136 << QSize(400, 300) << 141;
        // Only the height limit is exceeded here, so 141 + 5 - 5 leaves the value unchanged.
        QTest::newRow("+ at the height limit") << true << 141 << QSize(400, 300) << 141;
        // The same sum at INT_MAX passes through values above int before it comes back to INT_MAX
        // - 5.
        QTest::newRow("+ extreme") << true << INT_MAX << QSize(400, 300) << INT_MAX - 5;
        QTest::newRow("- shrinks") << false << 60 << QSize() << 55;
        QTest::newRow("- floor") << false << 32 << QSize() << 32;
        // The floor of 32 applies to the result, so a value already below it is raised by a minus.
        QTest::newRow("- raises to the floor") << false << 20 << QSize() << 32;
        QTest::newRow("- extreme") << false << INT_MIN << QSize() << 32;
    }
    void plusMinus()
    {
        QFETCH(bool, plus);
        QFETCH(int, m);
        QFETCH(QSize, client);
        QFETCH(int, expected);
        // minus() takes no client size, which is why its rows carry an empty QSize.
        QCOMPARE(plus ? bands::plus(m, client.width(), client.height()) : bands::minus(m),
                 expected);
    }

    void lockedResize()
    {
        const auto p = bands::proportions(60, 600, 400);
        QVERIFY(p);
        // The marker was 60 at 600 x 400, and halving both sides halves it to 30.
        QCOMPARE(bands::lockedWidth(60, *p, 300, 200), 30);
        // A zero or negative side gives no proportions at all, so callers must test the result
        // before using it.
        QVERIFY(!bands::proportions(60, 0, 400));
        QVERIFY(!bands::proportions(60, 600, -3));
        // An empty client gives no usable size, so the current width of 60 is kept rather than
        // dropping to 0.
        QCOMPARE(bands::lockedWidth(60, *p, 0, 200), 60);
        const auto huge = bands::proportions(INT_MAX, 1, 1);
        // The scaled product is far beyond int and must be held at INT_MAX, whatever the current
        // width 7 is.
        QCOMPARE(bands::lockedWidth(7, *huge, INT_MAX, INT_MAX), INT_MAX);
    }

    void axesLayout()
    {
        // The button row takes the lowest 21 pixels: y = 300 - 21 = 279, and the right button
        // starts at 400 - 21 = 379. The middle one starts 10 left of the centre at 200.
        const auto b = bands::buttonPositions(400, 300);
        QCOMPARE(b[0], QPoint(0, 279));
        QCOMPARE(b[1], QPoint(379, 279));
        QCOMPARE(b[2], QPoint(190, 279));
        const bands::Layout L = bands::layout(400, 300, 55, 5);
        QCOMPARE(L.area, QRect(0, 0, 400, 279));
        // Marker and border together take 60 on each side: 400 - 120 = 280 across and 279 - 120 =
        // 159 down, measured in the area above the buttons.
        QCOMPARE(L.inner, QRect(60, 60, 280, 159));
        QCOMPARE(L.band[0], QRect(200, 0, 200, 55));
        // This side band runs between the top and bottom bands: from 55 to 279 - 55 = 224, which
        // is 169 high.
        QCOMPARE(L.band[2], QRect(345, 55, 55, 169));
        // Two sides need 120 pixels and only 100 are there, so nothing is left inside.
        QVERIFY(bands::layout(100, 100, 55, 5).inner.isEmpty());
        const bands::Layout X = bands::layout(100, 100, INT_MAX, INT_MAX);
        QVERIFY(X.inner.isEmpty());
    }

    void timelineCells()
    {
        // The length of 1100 is split into 400, 300 and 400, and the cells lie in the outer
        // quarters of the width of 400.
        const auto h = timeline::cells(false, 1100, 400);
        QCOMPARE(h[0].cell, QRect(0, 0, 400, 100));
        QCOMPARE(h[3].cell, QRect(400, 300, 300, 100));
        QCOMPARE(h[4].cell, QRect(700, 0, 400, 100));
        // The spaces are part of the word and count in its measured width.
        QCOMPARE(h[0].word, QStringLiteral("  Avant"));
        QCOMPARE(h[5].word, QStringLiteral("Futur  "));
        QCOMPARE(h[4].align, Qt::AlignRight | Qt::AlignVCenter);
        // The vertical time line has the same cells with x and y exchanged.
        const auto v = timeline::cells(true, 400, 1100);
        QCOMPARE(v[0].cell, QRect(0, 0, 100, 400));
        QCOMPARE(v[3].cell, QRect(300, 400, 100, 300));
        QCOMPARE(v[4].cell, QRect(0, 700, 100, 400));
        QCOMPARE(v[2].word, QStringLiteral("Maintenant"));
        QCOMPARE(v[2].align, Qt::AlignHCenter | Qt::AlignVCenter);

        const auto bh = timeline::bands(false, 1100, 400);
        // The rectangle reaches 2 pixels past the panel, and the gradient leaves its outermost
        // pixels unpainted. The left band thus paints columns up to 550 and the right one starts
        // at 551, so they meet without a gap although their rectangles overlap.
        QCOMPARE(bh[0].rect, QRect(-2, -2, 554, 102));
        QCOMPARE(bh[3].rect, QRect(550, 300, 552, 102));
        const auto bv = timeline::bands(true, 400, 1100);
        QCOMPARE(bv[1].rect, QRect(300, -2, 102, 554));
        // This band is 104 across, where the others checked here are 102, so it paints up to
        // column 100 instead of 98.
        QCOMPARE(bv[2].rect, QRect(-2, 550, 104, 552));

        // Right-aligned, the word ends on the cell's edge: 700 + 400 - 50 = 1050. The height is
        // centred at (100 - 20) / 2 = 40.
        QCOMPARE(timeline::wordOrigin(QRect(700, 0, 400, 100), Qt::AlignRight | Qt::AlignVCenter,
                                      50, 20),
                 QPoint(1050, 40));
        QCOMPARE(timeline::wordOrigin(QRect(400, 0, 300, 100), Qt::AlignCenter, 50, 20),
                 QPoint(525, 40));
        // A word wider than its cell stays centred and overhangs both sides equally: (100 - 150) /
        // 2 = -25. The origin is not held inside the cell.
        QCOMPARE(timeline::wordOrigin(QRect(0, 0, 100, 400), Qt::AlignCenter, 150, 20),
                 QPoint(-25, 190));
    }
};

TAVREL_TEST_MAIN(TestModeGeometry)
#include "tst_modegeometry.moc"
