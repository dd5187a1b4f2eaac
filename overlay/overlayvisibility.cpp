#include "overlay/overlayvisibility.h"

#include "overlay/windowsizing.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <utility>

OverlayVisibility::OverlayVisibility(QWidget& window, WindowSizing& sizing)
    : m_window(window), m_sizing(sizing)
{
}

void OverlayVisibility::setHidden(bool hidden)
{
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    if (hidden) {
        // A minimised window comes back through a restore instead, as from the taskbar.
        m_shownGeometry = m_window.isMinimized() ? QRect() : m_window.geometry();
        // Only unmapped: the program does not run the window through exec(), whose loop a
        // hide would end.
        m_window.hide();
        return;
    }
    if (m_window.isMinimized()) {
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMinimized);
        m_sizing.apply(SizeCommand::Restore);
    }
    const QRect back = std::exchange(m_shownGeometry, QRect());
    m_window.show();
    // Re-mapped, the window may have been placed anew: it goes back where it was (an own
    // maximise included, since that is only a rectangle).
    if (back.isValid()) m_window.setGeometry(back);
}

void OverlayVisibility::toggle()
{
    if (m_hidden || m_window.isMinimized())
        bringToFront();
    else
        setHidden(true);
}

void OverlayVisibility::bringToFront()
{
    if (m_hidden)
        setHidden(false);
    else if (m_window.isMinimized())
        m_sizing.apply(SizeCommand::Restore);
    m_window.raise();
    m_window.activateWindow();
}

void OverlayVisibility::showWithoutFocus()
{
    // Mapped as a window that takes no focus, so that the window manager gives it none,
    // and one that does again once it shows.
    QWindow* window = m_window.windowHandle();
    if (window) window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    m_window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    setHidden(false);
    m_window.setAttribute(Qt::WA_ShowWithoutActivating, false);
    m_window.raise();
    if (window)
        QTimer::singleShot(250, window,
                           [window] { window->setFlag(Qt::WindowDoesNotAcceptFocus, false); });
}

bool OverlayVisibility::bringDialogForward()
{
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return false;
    // A window manager that minimises a dialog takes its owner with it, or the other way
    // round; neither comes back by being raised or activated. The owner first, so that the
    // dialog stands above it; a hidden owner stays hidden.
    if (m_window.isMinimized() && !m_hidden) m_sizing.apply(SizeCommand::Restore);
    if (dialog->isMinimized()) dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    dialog->raise();
    dialog->activateWindow();
    return true;
}
