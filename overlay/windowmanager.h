#pragma once
// What the X window manager in charge does that the program's windows must allow for.

// Whether it lets every dialog be minimised, whatever the dialog's hints ask (openbox). False
// without one, or off X.
[[nodiscard]] bool windowManagerMinimisesAnyDialog();
