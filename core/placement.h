#pragma once
// The remembered placement of a top-level window, and the repair that keeps a stored
// placement on the screens that exist now.
#include "core/rect.h"

class QWidget;

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

struct POINT {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

struct WINDOWPLACEMENT {
    int length = 44;
    int flags = 0;
    int showCmd = SW_SHOWNORMAL;
    POINT ptMinPosition{-1, -1};
    POINT ptMaxPosition{-1, -1};
    RECT rcNormalPosition;
    friend constexpr bool operator==(const WINDOWPLACEMENT&, const WINDOWPLACEMENT&) = default;
};

// Steps 3 to 7 of loading a placement: `stored` as read from the profile (with `current`'s
// fields as defaults), `current` the window's placement now, `virtualScreen` the bounding
// rectangle of all monitors. Safe for any int values.
WINDOWPLACEMENT RepairPlacement(const WINDOWPLACEMENT& stored, const WINDOWPLACEMENT& current,
                                const RECT& virtualScreen);

// The placement of a real window: its normal rectangle is its outer rectangle on the screen.
WINDOWPLACEMENT GetWindowPlacement(const QWidget* window);
void SetWindowPlacement(QWidget* window, const WINDOWPLACEMENT& placement);
// Bounding rectangle of all monitors.
RECT VirtualScreenRect();
