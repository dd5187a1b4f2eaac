#pragma once
// Handing a move or a resize of a top-level window to the window manager once the pointer
// has travelled with the button held, rather than at the press.
#include <QPoint>
#include <Qt>

class QWindow;

// Hands the move (no edges) or the resize by `edges` of `window` to the window manager, as a
// drag of the left button that goes on from `global` (screen coordinates), where the pointer
// is now: the manager moves the window by the pointer's travel from there. False where no
// window manager takes it; the caller then moves or sizes the window itself.
bool startManagerDrag(QWindow* window, QPoint global, Qt::Edges edges);

// Ends a drag handed over by startManagerDrag() whose button is up: released before the window
// manager took the pointer, the release reached the program or another window, and the
// manager would otherwise go on moving the window with no button held. The manager is told to
// stop and is given the release it missed.
void cancelManagerDrag(QWindow* window);

// Whether the left button is down now, as the X server has it, whoever holds the pointer. True
// off X11, where nothing is known of it.
[[nodiscard]] bool leftButtonHeld(QWindow* window);
