// Pure geometry of the panels: axes and words, mask hit zones and drags, band arithmetic,
// time-line cells.
#include "modes/axes.h"
#include "modes/axespanel.h"
#include "modes/maskpanel.h"
#include "modes/timelinepanel.h"
#include "testmain.h"

#include <climits>

Q_DECLARE_METATYPE(RECT)

class TestModeGeometry : public QObject
{
    Q_OBJECT
private slots:
    void arrowsAndTicks()
    {
        // 301 rows: the horizontal axis and the arrowhead's tip lie on row 150.
        const axes::Shapes s = axes::shapes(AXES_SPACE, 500, 301);
        QCOMPARE(s.lines.size(), 2u);
        QCOMPARE(s.lines[0], (RECT{249, 25, 252, 281}));
        QCOMPARE(s.lines[1], (RECT{20, 149, 480, 152}));
        QCOMPARE(s.heads[1][1], QPoint(480, 150));
        QCOMPARE(s.heads[0][1], QPoint(250, 23)); // up: 2 above the shaft's start

        // Downward head: tip at H - 23, shaft on to H - 20.
        const axes::Shapes v = axes::shapes(AXES_TIME_VERTICAL, 400, 1100);
        QCOMPARE(v.heads[0][1], QPoint(200, 1077));
        QCOMPARE(v.lines[0].bottom, 1080);
        QCOMPARE(v.lines[1], (RECT{134, 549, 266, 552})); // tick W/2 -+ W/6 on H/2

        const axes::Shapes h = axes::shapes(AXES_TIME_HORIZONTAL, 1100, 400);
        QCOMPARE(h.lines[1], (RECT{549, 134, 552, 266}));

        QVERIFY(axes::shapes(0, 500, 500).lines.empty());
        QVERIFY(axes::shapes(AXES_NONE, 500, 500).heads.empty());
        // A tiny area: shafts run backwards, still well formed.
        const axes::Shapes tiny = axes::shapes(AXES_SPACE, 3, 3);
        for (const RECT& r : tiny.lines)
            QVERIFY(r.left <= r.right && r.top <= r.bottom);
    }

    void words()
    {
        QCOMPARE(axes::words(AXES_SPACE, MODE_AXES).top, QStringLiteral("Haut / Loin"));
        QCOMPARE(axes::words(AXES_SPACE, MODE_AXES).bottom, QStringLiteral("Bas / Près"));
        QCOMPARE(axes::words(AXES_ORIENTATION, MODE_AXES).left, QStringLiteral("Ouest"));
        QCOMPARE(axes::words(AXES_TIME_HORIZONTAL, MODE_AXES).right, QStringLiteral("Après"));
        QVERIFY(axes::words(AXES_TIME_HORIZONTAL, MODE_AXES).top.isEmpty());
        QVERIFY(axes::words(AXES_TIME_VERTICAL, MODE_TIME).right.isEmpty());
        QVERIFY(axes::words(AXES_NONE, MODE_MASK).left.isEmpty());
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
        QTest::newRow("right, negative half truncates toward zero")
            << R << 500 << 11 << 55 << 10 << QPoint(490, 16);
        QTest::newRow("left lifted by half its width")
            << L << 500 << 300 << 55 << 40 << QPoint(2, 130);
        QTest::newRow("left one pixel wider") << L << 500 << 300 << 55 << 42 << QPoint(2, 129);
        QTest::newRow("top centred between m and W - m")
            << T << 500 << 300 << 55 << 100 << QPoint(200, 2);
        QTest::newRow("bottom ends at the bottom edge")
            << B << 500 << 300 << 55 << 100 << QPoint(200, 280);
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
        QCOMPARE(axes::labelOrigin(axes::End(end), W, H, m, cx, 20), expected);
    }

    void hitZones_data()
    {
        QTest::addColumn<RECT>("opening");
        QTest::addColumn<int>("t");
        QTest::addColumn<QPoint>("p");
        QTest::addColumn<int>("zone");
        const RECT def{10, 10, 50, 50};
        const RECT inv{50, 50, 10, 10};
        QTest::newRow("top-left square is top") << def << 5 << QPoint(10, 10) << ZONE_TOP;
        QTest::newRow("top") << def << 5 << QPoint(44, 14) << ZONE_TOP;
        QTest::newRow("top right") << def << 5 << QPoint(45, 10) << ZONE_TOPRIGHT;
        QTest::newRow("bottom left") << def << 5 << QPoint(14, 49) << ZONE_BOTTOMLEFT;
        QTest::newRow("bottom") << def << 5 << QPoint(15, 45) << ZONE_BOTTOM;
        QTest::newRow("bottom right") << def << 5 << QPoint(47, 47) << ZONE_BOTTOMRIGHT;
        QTest::newRow("handle beats the corner") << def << 5 << QPoint(48, 48) << ZONE_HANDLE;
        QTest::newRow("handle outside") << def << 5 << QPoint(67, 67) << ZONE_HANDLE;
        QTest::newRow("past handle") << def << 5 << QPoint(68, 67) << ZONE_NONE;
        QTest::newRow("left") << def << 5 << QPoint(14, 15) << ZONE_LEFT;
        QTest::newRow("right") << def << 5 << QPoint(49, 44) << ZONE_RIGHT;
        QTest::newRow("transparent part") << def << 5 << QPoint(30, 30) << ZONE_NONE;
        QTest::newRow("mask") << def << 5 << QPoint(9, 30) << ZONE_NONE;
        QTest::newRow("right edge exclusive") << def << 5 << QPoint(50, 30) << ZONE_NONE;
        QTest::newRow("no frame: no edge") << def << 0 << QPoint(10, 10) << ZONE_NONE;
        QTest::newRow("no frame: handle") << def << 0 << QPoint(49, 49) << ZONE_HANDLE;
        QTest::newRow("inverted: shown top") << inv << 5 << QPoint(20, 10) << ZONE_TOP;
        QTest::newRow("inverted: shown right") << inv << 5 << QPoint(49, 30) << ZONE_RIGHT;
        QTest::newRow("inverted: handle at shown corner")
            << inv << 5 << QPoint(60, 60) << ZONE_HANDLE;
        QTest::newRow("extreme edges") << RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << INT_MAX
                                       << QPoint(0, 0) << ZONE_BOTTOMRIGHT;
    }
    void hitZones()
    {
        QFETCH(RECT, opening);
        QFETCH(int, t);
        QFETCH(QPoint, p);
        QFETCH(int, zone);
        QCOMPARE(mask::HitTest(p, opening, mask::handle(opening), t), zone);
    }

    void cursors()
    {
        QCOMPARE(mask::zoneCursor(ZONE_HANDLE), Qt::SizeAllCursor);
        QCOMPARE(mask::zoneCursor(ZONE_TOP), Qt::SizeVerCursor);
        QCOMPARE(mask::zoneCursor(ZONE_RIGHT), Qt::SizeHorCursor);
        QCOMPARE(mask::zoneCursor(ZONE_TOPRIGHT), Qt::SizeBDiagCursor);
        QCOMPARE(mask::zoneCursor(ZONE_BOTTOMLEFT), Qt::SizeBDiagCursor);
        QCOMPARE(mask::zoneCursor(ZONE_BOTTOMRIGHT), Qt::SizeFDiagCursor);
    }

    void drags_data()
    {
        QTest::addColumn<RECT>("opening");
        QTest::addColumn<int>("zone");
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<RECT>("expected");
        const RECT def{10, 10, 50, 50};
        QTest::newRow("handle moves") << def << ZONE_HANDLE << QPoint(3, -4) << RECT{13, 6, 53, 46};
        QTest::newRow("top") << def << ZONE_TOP << QPoint(3, 4) << RECT{10, 14, 50, 50};
        QTest::newRow("top below bottom accepted")
            << def << ZONE_TOP << QPoint(0, 60) << RECT{10, 70, 50, 50};
        QTest::newRow("bottom left")
            << def << ZONE_BOTTOMLEFT << QPoint(-2, 5) << RECT{8, 10, 50, 55};
        QTest::newRow("top right") << def << ZONE_TOPRIGHT << QPoint(7, 1) << RECT{10, 11, 57, 50};
        QTest::newRow("none") << def << ZONE_NONE << QPoint(7, 1) << def;
        QTest::newRow("inverted: shown top is stored bottom")
            << RECT{50, 50, 10, 10} << ZONE_TOP << QPoint(0, 5) << RECT{50, 50, 10, 15};
        QTest::newRow("inverted: shown right is stored left")
            << RECT{50, 50, 10, 10} << ZONE_RIGHT << QPoint(5, 0) << RECT{55, 50, 10, 10};
        QTest::newRow("saturates") << RECT{INT_MIN, 0, INT_MAX, 10} << ZONE_HANDLE << QPoint(-5, 0)
                                   << RECT{INT_MIN, 0, INT_MAX - 5, 10};
    }
    void drags()
    {
        QFETCH(RECT, opening);
        QFETCH(int, zone);
        QFETCH(QPoint, delta);
        QFETCH(RECT, expected);
        const mask::DragEdges e = mask::dragEdges(zone, opening);
        mask::applyDrag(opening, e, delta.x(), delta.y());
        QCOMPARE(opening, expected);
    }

    void maskShapes()
    {
        QCOMPARE(mask::handle(RECT{10, 10, 50, 50}), (RECT{48, 48, 68, 68}));
        QCOMPARE(mask::inner(RECT{10, 10, 50, 50}, 5), (RECT{15, 15, 45, 45}));
        QVERIFY(mask::inner(RECT{10, 10, 18, 50}, 5).isEmpty()); // frame wider than opening
        QCOMPARE(mask::inner(RECT{50, 50, 10, 10}, 5), (RECT{15, 15, 45, 45}));
    }

    // Reading line by line: one step is the see-through height (or width), and the opening
    // never leaves the panel.
    void steps_data()
    {
        QTest::addColumn<RECT>("opening");
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("step");
        QTest::addColumn<RECT>("expected");
        const RECT o{40, 30, 160, 130}; // inner 110 x 90 with a frame of 5
        const int down = int(mask::Step::Down), up = int(mask::Step::Up);
        const int right = int(mask::Step::Right), left = int(mask::Step::Left);
        QTest::newRow("down") << o << 5 << down << RECT{40, 120, 160, 220};
        QTest::newRow("up, stopped at the top") << o << 5 << up << RECT{40, 0, 160, 100};
        QTest::newRow("right") << o << 5 << right << RECT{150, 30, 270, 130};
        QTest::newRow("left, stopped at the edge") << o << 5 << left << RECT{0, 30, 120, 130};
        QTest::newRow("down, stopped at the bottom")
            << RECT{40, 250, 160, 350} << 5 << down << RECT{40, 300, 160, 400};
        QTest::newRow("at the bottom already")
            << RECT{40, 300, 160, 400} << 5 << down << RECT{40, 300, 160, 400};
        QTest::newRow("no frame") << o << 0 << down << RECT{40, 130, 160, 230};
        QTest::newRow("frame fills the opening") << o << 60 << down << RECT{40, 130, 160, 230};
        QTest::newRow("inverted stays inverted")
            << RECT{160, 130, 40, 30} << 5 << down << RECT{160, 220, 40, 120};
        QTest::newRow("taller than the panel: top first")
            << RECT{40, -50, 160, 900} << 5 << up << RECT{40, 0, 160, 950};
        QTest::newRow("outside, brought back")
            << RECT{40, 800, 160, 900} << 5 << up << RECT{40, 300, 160, 400};
        QTest::newRow("extreme edges") << RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << INT_MIN
                                       << down << RECT{INT_MIN, 0, INT_MAX, INT_MAX};
    }
    void steps()
    {
        QFETCH(RECT, opening);
        QFETCH(int, thickness);
        QFETCH(int, step);
        QFETCH(RECT, expected);
        QCOMPARE(mask::stepped(opening, thickness, QSize(500, 400), mask::Step(step)), expected);
    }

    void plusMinus_data()
    {
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("m");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("expected");
        QTest::newRow("+ beyond both limits") << true << 100 << QSize(200, 200) << 95;
        QTest::newRow("+ grows") << true << 136 << QSize(400, 300) << 141;
        QTest::newRow("+ at the height limit") << true << 141 << QSize(400, 300) << 141;
        QTest::newRow("+ extreme") << true << INT_MAX << QSize(400, 300) << INT_MAX - 5;
        QTest::newRow("- shrinks") << false << 60 << QSize() << 55;
        QTest::newRow("- floor") << false << 32 << QSize() << 32;
        QTest::newRow("- raises to the floor") << false << 20 << QSize() << 32;
        QTest::newRow("- extreme") << false << INT_MIN << QSize() << 32;
    }
    void plusMinus()
    {
        QFETCH(bool, plus);
        QFETCH(int, m);
        QFETCH(QSize, client);
        QFETCH(int, expected);
        QCOMPARE(plus ? reperes::plus(m, client.width(), client.height()) : reperes::minus(m),
                 expected);
    }

    void lockedResize()
    {
        const auto p = reperes::proportions(60, 600, 400);
        QVERIFY(p);
        QCOMPARE(reperes::lockedWidth(60, *p, 300, 200), 30);
        QVERIFY(!reperes::proportions(60, 0, 400));
        QVERIFY(!reperes::proportions(60, 600, -3));
        QCOMPARE(reperes::lockedWidth(60, *p, 0, 200), 60);
        const auto huge = reperes::proportions(INT_MAX, 1, 1);
        QCOMPARE(reperes::lockedWidth(7, *huge, INT_MAX, INT_MAX), INT_MAX);
    }

    void reperesLayout()
    {
        const auto b = reperes::buttonPositions(400, 300);
        QCOMPARE(b[0], QPoint(0, 279));
        QCOMPARE(b[1], QPoint(379, 279));
        QCOMPARE(b[2], QPoint(190, 279));
        const reperes::Layout L = reperes::layout(400, 300, 55, 5);
        QCOMPARE(L.area, (RECT{0, 0, 400, 279}));
        QCOMPARE(L.inner, (RECT{60, 60, 340, 219}));
        QCOMPARE(L.band[0], (RECT{200, 0, 400, 55}));
        QCOMPARE(L.band[2], (RECT{345, 55, 400, 224}));
        QVERIFY(reperes::layout(100, 100, 55, 5).inner.isEmpty());
        const reperes::Layout X = reperes::layout(100, 100, INT_MAX, INT_MAX);
        QVERIFY(X.inner.isEmpty());
    }

    void timelineCells()
    {
        const auto h = timeline::cells(false, 1100, 400);
        QCOMPARE(h[0].cell, (RECT{0, 0, 400, 100}));
        QCOMPARE(h[3].cell, (RECT{400, 300, 700, 400}));
        QCOMPARE(h[4].cell, (RECT{700, 0, 1100, 100}));
        QCOMPARE(h[0].word, QStringLiteral("  Avant"));
        QCOMPARE(h[5].word, QStringLiteral("Futur  "));
        QCOMPARE(h[4].align, Qt::AlignRight | Qt::AlignVCenter);
        const auto v = timeline::cells(true, 400, 1100);
        QCOMPARE(v[0].cell, (RECT{0, 0, 100, 400}));
        QCOMPARE(v[3].cell, (RECT{300, 400, 400, 700}));
        QCOMPARE(v[4].cell, (RECT{0, 700, 100, 1100}));
        QCOMPARE(v[2].word, QStringLiteral("Maintenant"));
        QCOMPARE(v[2].align, Qt::AlignHCenter | Qt::AlignVCenter);

        const auto bh = timeline::bands(false, 1100, 400);
        QCOMPARE(bh[0].rect, (RECT{-2, -2, 552, 100}));
        QCOMPARE(bh[3].rect, (RECT{550, 300, 1102, 402}));
        const auto bv = timeline::bands(true, 400, 1100);
        QCOMPARE(bv[1].rect, (RECT{300, -2, 402, 552}));
        QCOMPARE(bv[2].rect, (RECT{-2, 550, 102, 1102}));

        QCOMPARE(timeline::wordOrigin(RECT{700, 0, 1100, 100}, Qt::AlignRight | Qt::AlignVCenter,
                                      50, 20),
                 QPoint(1050, 40));
        QCOMPARE(timeline::wordOrigin(RECT{400, 0, 700, 100}, Qt::AlignCenter, 50, 20),
                 QPoint(525, 40));
        QCOMPARE(timeline::wordOrigin(RECT{0, 0, 100, 400}, Qt::AlignCenter, 150, 20),
                 QPoint(-25, 190));
    }
};

TAVREL_TEST_MAIN(TestModeGeometry)
#include "tst_modegeometry.moc"
