#pragma once
// Rectangles are QRects. The drawings and the profile reason in edges: left and top are the
// first column and row, right and bottom are one past the last (QRect::right() + 1). These
// helpers work in 64 bits, so that no edge, however extreme, overflows on the way.
//
// The rule for extreme values: any int is a left or top edge; a right or bottom edge needs a
// last pixel before it, so it lies in [INT_MIN + 1, INT_MAX]. Edges worked out beyond these
// limits are held at them. QRect::width() and height() of such rectangles overflow int: use
// width() and height() below, and paintable() before painting or making regions.
#include <QRect>
#include <algorithm>
#include <climits>

namespace geometry
{

// v held within int.
constexpr int saturate(qint64 v)
{
    return int(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

// One past the last column and row.
constexpr qint64 rightEdge(const QRect& r)
{
    return qint64(r.right()) + 1;
}
constexpr qint64 bottomEdge(const QRect& r)
{
    return qint64(r.bottom()) + 1;
}
// Distances between the edges, negative when the edges are inverted.
constexpr qint64 width(const QRect& r)
{
    return rightEdge(r) - r.left();
}
constexpr qint64 height(const QRect& r)
{
    return bottomEdge(r) - r.top();
}

// The rectangle from (left, top) to (right, bottom), right and bottom exclusive, each edge
// held within its limits. Inverted edges stay inverted (a negative width or height).
constexpr QRect fromEdges(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    const auto last = [](qint64 edge) {
        return int(std::clamp<qint64>(edge, INT_MIN + 1LL, INT_MAX) - 1);
    };
    return QRect(QPoint(saturate(left), saturate(top)), QPoint(last(right), last(bottom)));
}

// The same rectangle with inverted edges swapped: the area between the edges, upright.
constexpr QRect normalised(const QRect& r)
{
    const qint64 l = r.left(), t = r.top(), rt = rightEdge(r), b = bottomEdge(r);
    return fromEdges(std::min(l, rt), std::min(t, b), std::max(l, rt), std::max(t, b));
}

// Coordinates beyond this are never on a picture: what painting and regions get is held
// within it, so that their own arithmetic never overflows.
constexpr int kPaintLimit = 1 << 24;

// The rectangle between the edges cut to [-kPaintLimit, kPaintLimit] on both axes; a null
// QRect when it is empty or inverted.
constexpr QRect paintable(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    const auto cut = [](qint64 v) { return std::clamp<qint64>(v, -kPaintLimit, kPaintLimit); };
    const qint64 l = cut(left), t = cut(top), r = cut(right), b = cut(bottom);
    if (r <= l || b <= t) return QRect();
    return QRect(QPoint(int(l), int(t)), QPoint(int(r - 1), int(b - 1)));
}
constexpr QRect paintable(const QRect& r)
{
    return paintable(r.left(), r.top(), rightEdge(r), bottomEdge(r));
}

} // namespace geometry
