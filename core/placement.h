#pragma once
// The remembered placement of a top-level window, and the repair that keeps a stored
// placement on the screens that exist now.
#include <QPoint>
#include <QRect>
#include <optional>

struct WindowPlacement {
    enum class State { Normal, Minimised, Maximised };

    // The window's outer rectangle in its normal state, in screen coordinates. Read from a
    // profile it may be empty or reach the int limits; repairPlacement() makes it usable.
    QRect normalGeometry;
    State state = State::Normal;

    // Carried from the profile back to it, unused here: where the window system put the
    // window minimised and maximised, its placement flags, and a stored show state that is
    // none of the three above (the window shows normally meanwhile).
    QPoint minimisedPosition{-1, -1};
    QPoint maximisedPosition{-1, -1};
    int flags = 0;
    std::optional<int> unknownShowState;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// Brings `stored` (as read from the profile, with `current`'s values where it had none) onto
// `virtualScreen`, the bounding rectangle of all monitors. A normal rectangle with no part on
// it is discarded together with everything else stored: the result is then `current`, the
// window's placement now. Partly outside, the rectangle is shifted back, horizontally then
// vertically, and cut at the left and top when it is larger. A window maximised now stays
// maximised. Safe for rectangles at the int limits.
[[nodiscard]] WindowPlacement repairPlacement(const WindowPlacement& stored,
                                              const WindowPlacement& current,
                                              const QRect& virtualScreen);

// `rect` shifted into `area`, horizontally then vertically, and cut at the left and top where
// it is the larger: the way back of repairPlacement(). Safe for rectangles at the int limits.
[[nodiscard]] QRect shiftedInto(const QRect& rect, const QRect& area);

// Bounding rectangle of all monitors.
[[nodiscard]] QRect virtualScreenGeometry();
