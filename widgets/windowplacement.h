#pragma once
// A real window's placement: what core's WindowPlacement describes, read from a widget and
// given to one.
#include "core/placement.h"

class QWidget;

// The placement of a real window: its normal rectangle is its outer rectangle on the screen.
[[nodiscard]] WindowPlacement windowPlacement(const QWidget* window);
// Gives `window` the normal rectangle (held to its size limits) and state of `placement`.
void applyPlacement(QWidget* window, const WindowPlacement& placement);
