/*
 * Fills the inside of a rectangle with a blend between two colours, one pixel-wide strip at a
 * time, and reports whether a strip has the key colour. The public fills all lead to one painting
 * routine, which limits the area to the image and the clip, computes each strip's pixel once and
 * then writes the rows. The key test can also be run without an image and shares the same strip
 * arithmetic, so its colours match the painted ones.
 */
#include "modes/gradientpainter.h"

#include "core/colours.h"
#include "core/geometry.h"
#include "modes/pixelfill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// The pixel of strip i, from the pixels of the two ends.
QRgb stripPixel(long long i, long long extent, QRgb start, QRgb end)
{
    // Strips run from 0 to extent - 3, as one pixel is left out at each edge, so the last strip
    // gets exactly the end colour. An extent of 3 has a single strip, which takes the start colour
    // instead of dividing by zero.
    const double D = double(extent - 3);
    const double f = D == 0.0 ? 1.0 : 1.0 - double(i) / D;
    const double g = 1.0 - f;
    auto mix = [&](int s, int e) {
        // Each product is truncated on its own before the two are added.
        const int v = int(std::trunc(e * g)) + int(std::trunc(s * f));
        return std::clamp(v, 0, 255);
    };
    return qRgb(mix(qRed(start), qRed(end)), mix(qGreen(start), qGreen(end)),
                mix(qBlue(start), qBlue(end)));
}
} // namespace

QColor GradientPainter::stripColour(long long i, long long extent, const QColor& start,
                                    const QColor& end)
{
    return QColor::fromRgb(stripPixel(i, extent, paintedPixel(start), paintedPixel(end)));
}

// The outermost pixel on each side of r stays untouched, so a width of 103 has 101 strips. The
// edges are moved in 64 bits so that a rectangle at int's limits does not overflow.
QRect GradientPainter::paintedArea(const QRect& r)
{
    return geometry::paintable(qint64(r.left()) + 1, qint64(r.top()) + 1,
                               geometry::rightEdge(r) - 1, geometry::bottomEdge(r) - 1);
}

bool GradientPainter::fillHorizontal(QImage& image, const QRect& r, const QColor& start,
                                     const QColor& end) const
{
    return paint(image, QPoint(), r, start, end, nullptr, false);
}
bool GradientPainter::fillHorizontal(QImage& image, const QRect& r, const QColor& start,
                                     const QColor& end, const QRegion& clip) const
{
    return paint(image, QPoint(), r, start, end, &clip, false);
}
bool GradientPainter::fillVertical(QImage& image, const QRect& r, const QColor& start,
                                   const QColor& end) const
{
    return paint(image, QPoint(), r, start, end, nullptr, true);
}
bool GradientPainter::fillVertical(QImage& image, const QRect& r, const QColor& start,
                                   const QColor& end, const QRegion& clip) const
{
    return paint(image, QPoint(), r, start, end, &clip, true);
}
// r and clip share one coordinate system, and origin is the point in it where the image's top-left
// pixel lies. The versions without it use (0, 0).
bool GradientPainter::fill(QImage& image, QPoint origin, const QRect& r, const QColor& start,
                           const QColor& end, const QRegion& clip, bool vertical) const
{
    return paint(image, origin, r, start, end, &clip, vertical);
}

namespace
{
// The pixels of the strips that cross `span`, first to last, and whether one has the key
// colour.
bool stripPixels(const QRect& r, const QColor& start, const QColor& end, const QRect& span,
                 bool vertical, std::vector<quint32>* out)
{
    const qint64 extent = vertical ? geometry::height(r) : geometry::width(r);
    const qint64 first = vertical ? span.top() : span.left();
    // Strips are numbered from r and not from the visible span, so a partial repaint gets the same
    // colours as a full one: with r.left() = 10 and a span starting at 30, the first strip is 30 -
    // 11 = 19.
    const qint64 zero = qint64(vertical ? r.top() : r.left()) + 1;
    const int count = vertical ? span.height() : span.width();
    if (out) out->assign(std::size_t(count), 0);
    const QRgb from = paintedPixel(start), to = paintedPixel(end);
    bool key = false;
    for (int k = 0; k < count; ++k) {
        const quint32 c = stripPixel(first + k - zero, extent, from, to);
        if (out) (*out)[std::size_t(k)] = c;
        key = key || c == kKeyPixel;
    }
    return key;
}
} // namespace

// The strips tested are those crossing the clip's bounding rectangle, so one lying in a gap of the
// region counts too.
bool GradientPainter::hasKey(const QRect& r, const QColor& start, const QColor& end,
                             const QRegion& clip, bool vertical)
{
    const QRegion where = clip & paintedArea(r);
    return !where.isEmpty() && stripPixels(r, start, end, where.boundingRect(), vertical, nullptr);
}

bool GradientPainter::paint(QImage& image, QPoint origin, const QRect& r, const QColor& start,
                            const QColor& end, const QRegion* clip, bool vertical)
{
    // Rows are written as 32-bit pixels, so the image must have one of these formats; a build
    // without assertions does not check it.
    Q_ASSERT(image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
             image.format() == QImage::Format_ARGB32_Premultiplied);
    // The image's rectangle is moved into r's coordinates before the intersection. The raw row
    // writes below rely on this to stay inside the image.
    const QRect area = paintedArea(r) & image.rect().translated(origin);
    if (area.isEmpty()) return false;
    const QRegion where = clip ? (*clip & area) : QRegion(area);
    if (where.isEmpty()) return false;

    // The colours of the strips that show, worked out once.
    const QRect span = where.boundingRect();
    std::vector<quint32> colours;
    const bool key = stripPixels(r, start, end, span, vertical, &colours);

    uchar* const bits = image.bits(); // one detach, not one per row
    const qsizetype stride = image.bytesPerLine();
    for (const QRect& part : where) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            // With origin (100, 50), the point (120, 60) is pixel 20 of row 10.
            auto* line = reinterpret_cast<quint32*>(bits + qsizetype(y - origin.y()) * stride) +
                         (part.left() - origin.x());
            // In a vertical blend a row has a single colour, looked up by y; in a horizontal one
            // each row copies the same slice of colours, offset from the left of the span.
            if (vertical) {
                fillPixels(line, part.width(), colours[std::size_t(y - span.top())]);
            } else {
                std::copy_n(colours.data() + (part.left() - span.left()), part.width(), line);
            }
        }
    }
    return key;
}
