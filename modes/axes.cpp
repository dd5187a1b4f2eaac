#include "modes/axes.h"

#include "modes/modepanel.h"

namespace axes
{
namespace
{
int sat(long long v)
{
    return RECT::sat(v);
}
} // namespace

RECT horizontalLine(long long x1, long long x2, long long y)
{
    return RECT{sat(std::min(x1, x2)), sat(y - 1), sat(std::max(x1, x2)), sat(y + 2)};
}

RECT verticalLine(long long x, long long y1, long long y2)
{
    return RECT{sat(x - 1), sat(std::min(y1, y2)), sat(x + 2), sat(std::max(y1, y2))};
}

Shapes shapes(int axisKind, int W, int H)
{
    Shapes s;
    const long long w = W, h = H;
    auto hArrow = [&] {
        const long long y = h / 2;
        s.lines.push_back(horizontalLine(20, w - 20, y));
        s.heads.push_back({QPoint(sat(w - 34), sat(y - 6)), QPoint(sat(w - 20), sat(y)),
                           QPoint(sat(w - 34), sat(y + 6))});
    };
    auto vArrow = [&] {
        const long long x = w / 2;
        s.lines.push_back(verticalLine(x, 25, h - 20));
        if (axisKind == AXES_TIME_VERTICAL)
            s.heads.push_back({QPoint(sat(x - 6), sat(h - 32)), QPoint(sat(x), sat(h - 23)),
                               QPoint(sat(x + 6), sat(h - 32))});
        else
            s.heads.push_back({QPoint(sat(x - 6), 32), QPoint(sat(x), 23), QPoint(sat(x + 6), 32)});
    };
    switch (axisKind) {
    case AXES_SPACE:
    case AXES_ORIENTATION:
        vArrow();
        hArrow();
        break;
    case AXES_TIME_HORIZONTAL:
        hArrow();
        s.lines.push_back(verticalLine(w / 2, h / 2 - h / 6, h / 2 + h / 6));
        break;
    case AXES_TIME_VERTICAL:
        vArrow();
        s.lines.push_back(horizontalLine(w / 2 - w / 6, w / 2 + w / 6, h / 2));
        break;
    default:
        break;
    }
    return s;
}

Words words(int axisKind, int modeGroup)
{
    switch (axisKind) {
    case AXES_SPACE:
        return {QStringLiteral("Droite"), QStringLiteral("Gauche"), QStringLiteral("Haut / Loin"),
                QStringLiteral("Bas / Près")};
    case AXES_ORIENTATION:
        return {QStringLiteral("Est"), QStringLiteral("Ouest"), QStringLiteral("Nord"),
                QStringLiteral("Sud")};
    case AXES_TIME_HORIZONTAL:
    case AXES_TIME_VERTICAL:
        if (modeGroup != MODE_TIME)
            return {QStringLiteral("Après"), QStringLiteral("Avant"), {}, {}};
        return {};
    default:
        return {};
    }
}

QPoint labelOrigin(End end, int W, int H, int m, int cx, int cy)
{
    const long long w = W, h = H, mm = m, x = cx, y = cy;
    switch (end) {
    case End::Right:
        return QPoint(sat(w - x), sat(mm + (h - 2 * mm + 20) / 2));
    case End::Left:
        return QPoint(2, sat(mm + (h - 2 * mm - x) / 2));
    case End::Top:
        return QPoint(sat(mm + (w - 2 * mm - x) / 2), 2);
    case End::Bottom:
        return QPoint(sat(mm + (w - 2 * mm - x) / 2), sat(h - y));
    }
    return {};
}

} // namespace axes
