#pragma once
// The monitors as the window sees them, and the rectangles that follow from them: where the
// window's own maximise puts it, and where a window goes when monitors come and go.
#include <QList>
#include <QPoint>
#include <QRect>

struct WindowPlacement;

struct ScreenArea {
    // The whole monitor, in screen coordinates.
    QRect geometry;
    // The part of it that windows may cover: less the panels and docks along its edges.
    QRect available;

    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};
using ScreenAreas = QList<ScreenArea>;

// Index in `screens` of the monitor holding `point`; when none does, the nearest one (the
// first of equals). -1 for no monitors at all.
[[nodiscard]] int screenIndexAt(const ScreenAreas& screens, QPoint point);

// What the window's own maximise covers for a window at `window`: the available area of the
// monitor holding its centre or, `acrossScreens`, the bounding rectangle of every monitor's
// available area. The null rectangle for no monitors.
[[nodiscard]] QRect maximisedGeometry(const QRect& window, const ScreenAreas& screens,
                                      bool acrossScreens);

// Where a window at `window` belongs once the monitors are `screens`. A window with a part on
// a monitor is kept on the bounding rectangle of all of them as at start (repairPlacement():
// unchanged when it lies wholly inside, else shifted back and cut at the left and top when
// larger). A window on no monitor any more is brought by the same rule into the available
// area of the monitor nearest its centre. Unchanged when there are no monitors.
[[nodiscard]] QRect keptOnScreens(const QRect& window, const ScreenAreas& screens);

// The stored placement `stored` brought onto `screens` at start: repairPlacement() on their
// bounding rectangle (`current` when nothing of it lies there), then, a normal rectangle that
// lies between the monitors (inside the bounding rectangle but on none of them), brought onto
// the nearest one as keptOnScreens() does when the monitors change.
[[nodiscard]] WindowPlacement placementOnScreens(const WindowPlacement& stored,
                                                 const WindowPlacement& current,
                                                 const ScreenAreas& screens);

// The monitor a dialog of a window at `owner` opens on: the one holding the owner's centre,
// else the nearest; the first one (the primary) for no owner (an invalid rectangle). The null
// rectangle for no monitors.
[[nodiscard]] QRect dialogMonitor(const QRect& owner, const ScreenAreas& screens);

// The monitors Qt knows now, the primary first.
[[nodiscard]] ScreenAreas currentScreenAreas();
