// Hiding and showing the whole overlay, and bringing it to the front.
#include "overlay/overlaywindow.h"

void OverlayWindow::setOverlayHidden(bool hidden)
{
    if (hidden == m_overlayHidden) return;
    m_overlayHidden = hidden;
    if (hidden) {
        // A minimised window comes back through a restore instead, as from the taskbar.
        m_shownGeometry = isMinimized() ? QRect() : geometry();
        // Only unmapped: the program does not run the window through exec(), whose loop a
        // hide would end.
        hide();
        return;
    }
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        applySizeCommand(SizeCommand::Restore);
    }
    const QRect back = std::exchange(m_shownGeometry, QRect());
    show();
    // Re-mapped, the window may have been placed anew: it goes back where it was (an own
    // maximise included, since that is only a rectangle).
    if (back.isValid()) setGeometry(back);
}

void OverlayWindow::toggleOverlayHidden()
{
    if (m_overlayHidden || isMinimized())
        bringToFront();
    else
        setOverlayHidden(true);
}

void OverlayWindow::bringToFront()
{
    if (m_overlayHidden)
        setOverlayHidden(false);
    else if (isMinimized())
        applySizeCommand(SizeCommand::Restore);
    raise();
    activateWindow();
}
