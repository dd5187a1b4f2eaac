// Gradient strips: the per-strip colour rule, and the fast fill giving the same pixels.
#include "core/geometry.h"
#include "modes/gradientpainter.h"
#include "testmain.h"

#include <QPainter>
#include <QRandomGenerator>
#include <cmath>

namespace
{
// One solid fill per 1-pixel strip, colours straight from the rule.
void referenceFill(QImage& img, const QRect& r, const QColor& s, const QColor& e, bool vertical)
{
    const long long extent = vertical ? geometry::height(r) : geometry::width(r);
    // The first and last pixel along the gradient stay unpainted, so an extent of 5 gives 3
    // strips, and an n of zero or less skips the loop.
    const long long n = extent - 2;
    QPainter p(&img);
    for (long long i = 0; i < n; ++i) {
        // D is the index of the last strip, so f falls from 1 to 0. A lone strip would divide 0 by
        // 0, hence the special case that gives it the start colour.
        const double D = double(extent - 3);
        const double f = D == 0 ? 1.0 : 1.0 - double(i) / D, g = 1.0 - f;
        // The two products are truncated separately, not their sum. Half of 255 twice is 127 + 127
        // = 254, which is why white to white dips in the middle.
        auto ch = [&](int a, int b) { return int(std::trunc(b * g)) + int(std::trunc(a * f)); };
        const QColor c(ch(s.red(), e.red()), ch(s.green(), e.green()), ch(s.blue(), e.blue()));
        // The edges are widened to 64 bits before i and the margins are added, so the sums cannot
        // overflow int.
        const qint64 l = r.left(), t = r.top();
        const qint64 rt = geometry::rightEdge(r), b = geometry::bottomEdge(r);
        // Each strip is one pixel thick along the gradient and stops one pixel short of both sides
        // across it. The right and bottom edges passed here are exclusive.
        const QRect q = vertical ? geometry::paintable(l + 1, t + i + 1, rt - 1, t + i + 2)
                                 : geometry::paintable(l + i + 1, t + 1, l + i + 2, b - 1);
        if (!q.isEmpty()) p.fillRect(q, c);
    }
}

// Reads the pixels from <= x < to. The mask drops the alpha byte, which Format_RGB32 reports as
// 0xFF, so values compare with plain 0xRRGGBB numbers.
QList<QRgb> row(const QImage& img, int y, int from, int to)
{
    QList<QRgb> out;
    for (int x = from; x < to; ++x)
        out << (img.pixel(x, y) & 0xFFFFFF);
    return out;
}
} // namespace

class TestGradientPainter : public QObject
{
    Q_OBJECT
private slots:
    void strips_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("start");
        QTest::addColumn<QColor>("end");
        QTest::addColumn<QList<QRgb>>("expected"); // columns left .. right - 1, 0 = unpainted
        const QRgb u = 0x000000;
        const QColor white(255, 255, 255), blue(0, 0, 255), red(255, 0, 0);
        QTest::newRow("2 wide: nothing") << 2 << white << white << QList<QRgb>{u, u};
        QTest::newRow("3 wide: the start colour")
            << 3 << blue << red << QList<QRgb>{u, 0x0000FF, u};
        QTest::newRow("4 wide: blue to white")
            << 4 << blue << white << QList<QRgb>{u, 0x0000FF, 0xFFFFFF, u};
        // With D = 2 the middle strip has f = 0.5, so each channel is 127 + 127 = 254, or 0xFE.
        QTest::newRow("5 wide: white to white dips")
            << 5 << white << white << QList<QRgb>{u, 0xFFFFFF, 0xFEFEFE, 0xFFFFFF, u};
    }
    void strips()
    {
        QFETCH(int, width);
        QFETCH(QColor, start);
        QFETCH(QColor, end);
        QFETCH(QList<QRgb>, expected);
        QImage img(10, 6, QImage::Format_RGB32);
        img.fill(0);
        GradientPainter().fillHorizontal(img, QRect(0, 0, width, 6), start, end);
        // Row 2 lies inside the painted rows 1 to 4 of the 6-pixel-high rectangle.
        QCOMPARE(row(img, 2, 0, width), expected);
        QCOMPARE(row(img, 0, 0, width), QList<QRgb>(width, 0)); // top row unpainted
        QCOMPARE(row(img, 5, 0, width), QList<QRgb>(width, 0)); // bottom row unpainted
        // The same along y.
        QImage v(6, 10, QImage::Format_RGB32);
        v.fill(0);
        GradientPainter().fillVertical(v, QRect(0, 0, 6, width), start, end);
        QList<QRgb> col;
        for (int y = 0; y < width; ++y)
            col << (v.pixel(2, y) & 0xFFFFFF);
        QCOMPARE(col, expected);
    }

    void invertedOrThinPaintsNothing()
    {
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(0);
        const QImage before = img;
        GradientPainter g;
        const QColor white(255, 255, 255);
        // The edges run from 15 back to 5, so the extent is negative and there is no strip.
        g.fillHorizontal(img, QRect(15, 0, -10, 20), white, white);
        g.fillVertical(img, QRect(0, 5, 20, 2), white, white);
        // There are 18 strips here, but each would span rows 1 to 1 exclusive, which is empty.
        g.fillHorizontal(img, QRect(0, 0, 20, 2), white, white); // no rows
        QCOMPARE(img, before);
    }

    void endsExactAndNeverAboveTheMix()
    {
        // All six channel values differ, so a swapped channel or swapped end would show.
        const QColor from(0x56, 0x34, 0x12), to(0xEF, 0xCD, 0xAB);
        // Widths start at 4 because w - 3 is a divisor below.
        for (int w : {4, 7, 50, 257, 1001}) {
            QCOMPARE(GradientPainter::stripColour(0, w, from, to), from);
            QCOMPARE(GradientPainter::stripColour(w - 3, w, from, to), to);
            for (int i = 0; i < w - 2; ++i) {
                const QColor c =
                    GradientPainter::stripColour(i, w, QColor(0, 0, 255), QColor(255, 255, 255));
                const double g = double(i) / (w - 3);
                // Red goes from 0 to 255, so truncation may only lower it: at w = 7, i = 1 the
                // exact mix is 63.75. The tolerance covers floating-point rounding.
                QVERIFY(c.red() <= 255.0 * g + 1e-9);
            }
        }
    }

    // The row-copying fill paints exactly what one fill per strip paints, clipped or not.
    void fastFillMatchesStrips()
    {
        // The fixed seed makes every run draw the same 200 cases.
        QRandomGenerator rng(1234);
        for (int round = 0; round < 200; ++round) {
            const bool vertical = rng.bounded(2);
            // The edges are drawn independently, so rectangles may be inverted, empty or partly
            // outside the 70 x 70 image.
            const int left = rng.bounded(-10, 60), top = rng.bounded(-10, 60);
            const int right = rng.bounded(-10, 90), bottom = rng.bounded(-10, 90);
            const QRect r(left, top, right - left, bottom - top);
            const QColor s = QColor::fromRgb(rng.generate()), e = QColor::fromRgb(rng.generate());
            QImage ref(70, 70, QImage::Format_RGB32), fast(70, 70, QImage::Format_RGB32);
            ref.fill(0x123456);
            fast.fill(0x123456);
            referenceFill(ref, r, s, e, vertical);
            // The union of two rectangles is often not a rectangle itself, which exercises clips
            // made of several parts.
            const QRegion clip = QRegion(rng.bounded(0, 40), rng.bounded(0, 40), 30, 30) |
                                 QRegion(rng.bounded(0, 40), rng.bounded(0, 40), 25, 12);
            const bool whole = rng.bounded(2);
            if (whole) {
                vertical ? GradientPainter().fillVertical(fast, r, s, e)
                         : GradientPainter().fillHorizontal(fast, r, s, e);
            } else {
                vertical ? GradientPainter().fillVertical(fast, r, s, e, clip)
                         : GradientPainter().fillHorizontal(fast, r, s, e, clip);
                // Outside the clip the reference's pixels are not expected.
                QPainter p(&ref);
                // The reference is painted unclipped, then its background is restored outside the
                // clip. The colour must equal the fill value above.
                p.setClipRegion(QRegion(ref.rect()) - clip);
                p.fillRect(ref.rect(), QColor(0x12, 0x34, 0x56));
            }
            QCOMPARE(fast, ref);
        }
    }
};

TAVREL_TEST_MAIN(TestGradientPainter)
#include "tst_gradientpainter.moc"
