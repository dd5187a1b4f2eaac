#pragma once
// Pure geometry and selection rules of the main window, callable without a window.
#include "core/dialogunits.h"
#include "modes/modekinds.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <Qt>

// Width of the painted sizing border around the client area (the window has no frame).
constexpr int kSizingBorder = 4;

// The window's layout is 231 x 177 dialog units in an 8-point dialog font. That font's base
// units at 96 dpi are 6 x 13 pixels, so a horizontal unit is 6/4 and a vertical one 13/8
// pixel, rounded to the nearest pixel as the platform maps dialog units: 347 x 288 client
// pixels.
constexpr int kLayoutWidthDlu = 231;
constexpr int kLayoutHeightDlu = 177;
constexpr DialogUnits kLayoutUnits(6, 13);
// Smallest outer size of the window: the layout's client size plus the sizing border.
constexpr QSize minimumWindowSize()
{
    return QSize(kLayoutUnits.x(kLayoutWidthDlu) + 2 * kSizingBorder,
                 kLayoutUnits.y(kLayoutHeightDlu) + 2 * kSizingBorder);
}

// Rectangles of every control for a client area of w x h pixels, client coordinates.
struct StripLayout {
    QRect quitter, maximiser, restaurer, minimiser, aide, reglages;
    QRect credit, comboMode, comboAxes, panel;
};
StripLayout layoutFor(int w, int h);

// What a selection shows: the mode group, the axis kind told to the panel.
struct Selection {
    ModeGroup group;
    AxisKind axisKind;
    friend constexpr bool operator==(const Selection&, const Selection&) = default;
};
// `modeIndex` and `axesIndex` are the two lists' current items (-1: none); `currentGroup` the
// group shown now, kept where the lists name none.
Selection selectionFor(int modeIndex, int axesIndex, ModeGroup currentGroup);

// The window edges a press at `p` (window coordinates) grabs in a window of `size`; none for
// a point inside the sizing border's inner edge. Near a corner both edges are taken.
Qt::Edges borderEdgesAt(QSize size, QPoint p);
// A window rectangle after dragging `edges` by `delta`, never smaller than `minimum`: the
// opposite edges stay where they are.
QRect resizedRect(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum);
