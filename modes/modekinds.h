#pragma once
// The kinds the panels and the window's lists speak of, as types. Free of widgets, so that the
// pure geometry (axes, hit zones, the strip's selection rules) can use them.
#include <QObject>

namespace kinds
{
Q_NAMESPACE

// The panel a selection shows: the mask, the reference axes or the time line.
enum class ModeGroup { Mask, Axes, Time };
Q_ENUM_NS(ModeGroup)

// What the axes draw: nothing, the space axes or the cardinal points (both arrows), or the
// time line laid horizontally or vertically.
enum class AxisKind { None, Space, Orientation, TimeHorizontal, TimeVertical };
Q_ENUM_NS(AxisKind)

// The part of the mask's opening under the pointer: its move handle, one of its frame's
// edges, one of the three corners that resize two edges at once, or none.
enum class MaskZone { None, Handle, Top, Left, Bottom, Right, TopRight, BottomLeft, BottomRight };
Q_ENUM_NS(MaskZone)
} // namespace kinds

namespace mask
{
// A step of the mask's opening while reading: to the next line down or up, the next column
// right or left.
enum class Step { Down, Up, Right, Left };
} // namespace mask

using kinds::AxisKind;
using kinds::MaskZone;
using kinds::ModeGroup;
