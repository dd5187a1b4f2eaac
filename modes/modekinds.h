#pragma once
// The display modes and axis kinds a selection names, and the range of label font sizes:
// plain values that the pure geometry shares with the panels, without widgets.

constexpr int MODE_MASK = 0;
constexpr int MODE_AXES = 1;
constexpr int MODE_TIME = 2;

constexpr int AXES_NONE = -1;
constexpr int AXES_SPACE = 1;
constexpr int AXES_TIME_HORIZONTAL = 2;
constexpr int AXES_ORIENTATION = 3;
constexpr int AXES_TIME_VERTICAL = 4;

// Label font sizes are pixels; stored sizes outside this range are brought into it so that
// an absurd profile value never makes an invalid or giant font.
constexpr int LABEL_FONT_MIN_PX = 1;
constexpr int LABEL_FONT_MAX_PX = 500;
