#include "overlay/windowdrag.h"

#include "core/pointer.h"
#include "overlay/managerdrag.h"
#include "overlay/overlaylayout.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

WindowDrag::WindowDrag(QWidget& window) : QObject(&window), m_window(window)
{
    m_managerDragWatch.setInterval(20);
    connect(&m_managerDragWatch, &QTimer::timeout, this, [this] {
        if (m_drag != Drag::Manager) return m_managerDragWatch.stop();
        if (!leftButtonHeld(m_window.windowHandle())) end();
    });
}

void WindowDrag::begin(const QMouseEvent* e, Qt::Edges edges)
{
    // A press that reaches the program finds no manager holding the pointer: a drag handed
    // over before is over, and its watch, late on a busy machine, must not end this one.
    m_managerDragWatch.stop();
    m_edges = edges;
    m_start = e->globalPosition().toPoint();
    m_startGeometry = m_window.geometry();
    // A finger's press is no pointer press: the window manager, handed the drag, would follow
    // the pointer, which stays where it was, while the finger's moves come to us.
    if (isFromFinger(e)) m_drag = edges ? Drag::Size : Drag::Move;
    // Nothing goes to the window manager at the press: handed a drag whose button is already
    // up (a quick click, a touchpad's tap, both sent at once), it would go on moving the
    // window with no button held, keeping the pointer and the keyboard, until the next click.
    else
        m_drag = Drag::Pending;
}

void WindowDrag::moveTo(const QMouseEvent* e)
{
    const QPoint at = e->globalPosition().toPoint();
    if (m_drag != Drag::Pending) return byHand(at);
    if (!(e->buttons() & Qt::LeftButton)) {
        m_drag = Drag::None;
        return;
    }
    if ((at - m_start).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return;
    // Past the drag distance with the button held: the window manager takes the drag over. On
    // X11 the window first goes where the travel so far takes it, so that the manager, going
    // on from where the pointer is now, keeps it at the same place under the pointer as at
    // the press.
    m_drag = m_edges ? Drag::Size : Drag::Move;
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    if (x11) byHand(at);
    // Released already, the release still on its way to us: a manager handed the drag now
    // would wait for a release that has been.
    if (x11 && !leftButtonHeld(m_window.windowHandle())) {
        m_drag = Drag::None;
        return;
    }
    if (startManagerDrag(m_window.windowHandle(), at, m_edges)) {
        m_drag = Drag::Manager;
        if (x11) m_managerDragWatch.start();
    } else if (!x11)
        byHand(at);
}

void WindowDrag::byHand(QPoint global)
{
    if (m_drag == Drag::Move)
        m_window.move(m_startGeometry.topLeft() + global - m_start);
    else if (m_drag == Drag::Size)
        m_window.setGeometry(
            resizedRect(m_startGeometry, m_edges, global - m_start, m_window.minimumSize()));
}

void WindowDrag::end()
{
    // A drag the window manager took over ends with a release it gets itself; one that comes
    // here, or that the watch finds ended, came before the manager took the pointer, and the
    // manager is told to stop: after the release it had itself, if any, the stop is nothing.
    m_managerDragWatch.stop();
    if (m_drag == Drag::Manager) cancelManagerDrag(m_window.windowHandle());
    m_drag = Drag::None;
}
