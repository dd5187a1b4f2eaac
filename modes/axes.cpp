/*
 * Turns an axis kind and an area size into plain geometry and words: shaft and tick rectangles,
 * arrowhead triangles, end texts and the point where a text starts. Nothing is drawn or stored
 * here, so the same arguments give the same shapes. The shapes and the words each switch on the
 * axis kind, so a new kind needs a case in both; without one it gets neither.
 */
#include "modes/axes.h"

#include "core/geometry.h"

#include <QCoreApplication>

namespace axes
{
namespace
{
using geometry::saturate;
} // namespace

// The ends may come in either order, which matters in a narrow area: at w = 30 the shaft's ends 20
// and w - 20 = 10 are swapped into 10 to 20. With y = 100 the rows covered are 99, 100 and 101.
QRect horizontalLine(qint64 x1, qint64 x2, qint64 y)
{
    return geometry::fromEdges(std::min(x1, x2), y - 1, std::max(x1, x2), y + 2);
}

QRect verticalLine(qint64 x, qint64 y1, qint64 y2)
{
    return geometry::fromEdges(x - 1, std::min(y1, y2), x + 2, std::max(y1, y2));
}

Shapes shapes(AxisKind axisKind, int W, int H)
{
    Shapes s;
    const qint64 w = W, h = H;
    // For w = 480 and h = 304 the shaft runs from 20 to 460 at y = 152, and the head has its tip
    // at (460, 152) and its base corners at (446, 146) and (446, 158).
    auto hArrow = [&] {
        const qint64 y = h / 2;
        s.lines.push_back(horizontalLine(20, w - 20, y));
        s.heads.push_back({QPoint(saturate(w - 34), saturate(y - 6)),
                           QPoint(saturate(w - 20), saturate(y)),
                           QPoint(saturate(w - 34), saturate(y + 6))});
    };
    auto vArrow = [&] {
        const qint64 x = w / 2;
        s.lines.push_back(verticalLine(x, 25, h - 20));
        // Vertical time points down, with its tip near the bottom; the other vertical axes point
        // up, with their tip at y = 23.
        if (axisKind == AxisKind::TimeVertical)
            s.heads.push_back({QPoint(saturate(x - 6), saturate(h - 32)),
                               QPoint(saturate(x), saturate(h - 23)),
                               QPoint(saturate(x + 6), saturate(h - 32))});
        else
            s.heads.push_back({QPoint(saturate(x - 6), 32), QPoint(saturate(x), 23),
                               QPoint(saturate(x + 6), 32)});
    };
    switch (axisKind) {
    case AxisKind::Space:
    case AxisKind::Orientation:
        vArrow();
        hArrow();
        break;
    case AxisKind::TimeHorizontal:
        hArrow();
        // The tick crosses the middle of the shaft and spans about a third of the height: 102 to
        // 202 for h = 304.
        s.lines.push_back(verticalLine(w / 2, h / 2 - h / 6, h / 2 + h / 6));
        break;
    case AxisKind::TimeVertical:
        vArrow();
        s.lines.push_back(horizontalLine(w / 2 - w / 6, w / 2 + w / 6, h / 2));
        break;
    default:
        break;
    }
    return s;
}

Words words(AxisKind axisKind, ModeGroup modeGroup)
{
    switch (axisKind) {
    case AxisKind::Space:
        return {QCoreApplication::translate("Axes", "Droite"),
                QCoreApplication::translate("Axes", "Gauche"),
                QCoreApplication::translate("Axes", "Haut / Loin"),
                QCoreApplication::translate("Axes", "Bas / Près")};
    case AxisKind::Orientation:
        return {QCoreApplication::translate("Axes", "Est"),
                QCoreApplication::translate("Axes", "Ouest"),
                QCoreApplication::translate("Axes", "Nord"),
                QCoreApplication::translate("Axes", "Sud")};
    case AxisKind::TimeHorizontal:
    case AxisKind::TimeVertical:
        // Both time kinds, the vertical one included, fill only the right and left words, and the
        // Time group gets none.
        if (modeGroup != ModeGroup::Time)
            return {QCoreApplication::translate("Axes", "Après"),
                    QCoreApplication::translate("Axes", "Avant"),
                    {},
                    {}};
        return {};
    default:
        return {};
    }
}

QPoint labelOrigin(End end, int W, int H, int m, int cx, int cy)
{
    const qint64 w = W, h = H, mm = m, x = cx, y = cy;
    switch (end) {
    case End::Right:
        // The word ends at the right edge and starts about 10 pixels below mid-height, clear of
        // the shaft: h = 304 and m = 40 give 40 + 244 / 2 = 162.
        return QPoint(saturate(w - x), saturate(mm + (h - 2 * mm + 20) / 2));
    case End::Left:
        return QPoint(2, saturate(mm + (h - 2 * mm - x) / 2));
    case End::Top:
        return QPoint(saturate(mm + (w - 2 * mm - x) / 2), 2);
    case End::Bottom:
        return QPoint(saturate(mm + (w - 2 * mm - x) / 2), saturate(h - y));
    }
    return {};
}

} // namespace axes
