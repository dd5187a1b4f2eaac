#pragma once
// Geometry of the axes the panels draw: arrows, the ticks that mark the present, and the
// words at the ends of the axes. Pure integer arithmetic on an area whose top-left corner is
// (0, 0); every division truncates toward zero. Values are worked out in 64 bits and held
// within what an int and a QRect hold (core/geometry.h), so no stored setting, however
// extreme, overflows.
#include "modes/modekinds.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <array>
#include <vector>

namespace axes
{

// A line of the 3-pixel flat-ended pen, as the rectangle it covers (x2 and y2 exclusive).
QRect horizontalLine(qint64 x1, qint64 x2, qint64 y);
QRect verticalLine(qint64 x, qint64 y1, qint64 y2);

struct Shapes {
    std::vector<QRect> lines;                 // arrow shafts and ticks
    std::vector<std::array<QPoint, 3>> heads; // filled arrowheads
};
// The arrows and ticks of an axis kind, in drawing order (nothing for none).
Shapes shapes(AxisKind axisKind, int W, int H);

struct Words {
    QString right, left, top, bottom; // empty: not drawn
};
Words words(AxisKind axisKind, ModeGroup modeGroup);

enum class End { Right, Left, Top, Bottom };
// Top-left point of a word of extent (cx, cy) at one end of the axes, with marker width m.
QPoint labelOrigin(End end, int W, int H, int m, int cx, int cy);

} // namespace axes
