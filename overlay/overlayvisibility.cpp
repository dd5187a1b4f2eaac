// Hiding and showing the whole overlay, and bringing it to the front.
#include "overlay/overlaywindow.h"

#include <QApplication>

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

bool OverlayWindow::bringDialogForward()
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return false;
    // A window manager that minimises a dialog takes its owner with it, or the other way
    // round; neither comes back by being raised or activated. The owner first, so that the
    // dialog stands above it; a hidden owner stays hidden.
    if (isMinimized() && !m_overlayHidden) applySizeCommand(SizeCommand::Restore);
    if (dialog->isMinimized()) dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->raise();
    dialog->activateWindow();
    return true;
}
