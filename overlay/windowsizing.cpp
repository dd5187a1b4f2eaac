#include "overlay/windowsizing.h"

#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <utility>

namespace
{
// The states only a window manager gives the window: its own maximise is a rectangle.
constexpr Qt::WindowStates kManagerMaximised = Qt::WindowMaximized | Qt::WindowFullScreen;
} // namespace

void NormalRectangles::note(const QRect& r)
{
    if (!m_rectangles.isEmpty() && m_rectangles.last() == r) return;
    if (m_rectangles.size() == kKept) m_rectangles.removeFirst();
    m_rectangles.append(r);
}

std::optional<QRect> NormalRectangles::latestNormal(const ScreenAreas& screens) const
{
    const auto monitorSized = [&](const QRect& r) {
        return std::any_of(screens.begin(), screens.end(), [&](const ScreenArea& a) {
            return r.size() == a.available.size() || r.size() == a.geometry.size();
        });
    };
    const auto latest = std::find_if(m_rectangles.crbegin(), m_rectangles.crend(),
                                     [&](const QRect& r) { return !monitorSized(r); });
    if (latest == m_rectangles.crend()) return std::nullopt;
    return *latest;
}

WindowSizing::WindowSizing(QWidget& window, std::function<ScreenAreas()> screens)
    : QObject(&window), m_window(window), m_screens(std::move(screens))
{
    window.installEventFilter(this);
}

void WindowSizing::post(SizeCommand command)
{
    QMetaObject::invokeMethod(
        this, [this, command] { apply(command); }, Qt::QueuedConnection);
}

void WindowSizing::apply(SizeCommand command)
{
    switch (command) {
    case SizeCommand::Minimise:
        if (!m_maximised) m_restoreGeometry = m_window.geometry();
        m_window.showMinimized();
        break;
    case SizeCommand::Maximise: {
        // The window's own maximised state: it covers the work area of its monitor (or of
        // all of them, as the settings say) and stays a normal, movable, resizable window.
        m_restoreGeometry = m_window.geometry();
        const QRect area = maximisedGeometry(m_window.geometry(), m_screens(), m_acrossScreens);
        m_maximised = true;
        if (area.isValid()) m_window.setGeometry(area);
        emit maximisedApplied(true);
        break;
    }
    case SizeCommand::Restore: {
        if (m_window.isMinimized()) m_window.showNormal();
        // Out of any state the window manager holds the window in, so that it takes the
        // rectangle.
        if (m_window.windowState() & kManagerMaximised)
            m_window.setWindowState(m_window.windowState() & ~kManagerMaximised);
        m_maximised = false;
        if (m_restoreGeometry.isValid()) m_window.setGeometry(m_restoreGeometry);
        emit maximisedApplied(false);
        break;
    }
    }
}

bool WindowSizing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window) return false;
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
        noteNormalGeometry();
        return false;
    case QEvent::WindowStateChange:
        break;
    default:
        return false;
    }
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const Qt::WindowStates state = m_window.windowState();
    const bool wasMinimised = change->oldState() & Qt::WindowMinimized;
    const bool minimised = state & Qt::WindowMinimized;
    // Minimised by the window manager or a taskbar rather than through "Minimiser": the
    // rectangle to come back to is kept all the same, as the window's own minimise does.
    if (!wasMinimised && minimised && !m_maximised) m_restoreGeometry = m_window.geometry();
    // Brought back from the taskbar: a restore, as if asked through the window's own button.
    if (wasMinimised && !minimised) post(SizeCommand::Restore);
    // Maximised by the window manager (a desktop's key, a taskbar's menu): in that state the
    // manager would hold the window at the work area whatever the strip, a drag or the grip
    // asked. Taken over once the change has been handled. Some managers call a window
    // without a frame that covers the screen full screen: in the window's own maximise, that
    // is the manager's name for it.
    const Qt::WindowStates came = state & ~change->oldState();
    if ((came & Qt::WindowMaximized) || ((came & Qt::WindowFullScreen) && !m_maximised))
        QMetaObject::invokeMethod(this, &WindowSizing::takeManagerMaximise, Qt::QueuedConnection);
    return false;
}

void WindowSizing::takeManagerMaximise()
{
    if (!(m_window.windowState() & kManagerMaximised) || m_window.isMinimized()) return;
    // The rectangle from before: the one before the own maximise, or the latest normal one. A
    // window manager may give the window its maximised rectangle before it tells the state,
    // its size first: a rectangle the size of a monitor is no normal one to come back to.
    QRect before = m_restoreGeometry;
    if (!m_maximised) {
        if (const auto latest = m_normal.latestNormal(m_screens())) before = *latest;
    }
    m_window.setWindowState(m_window.windowState() & ~kManagerMaximised);
    // Out of that state the manager puts the window back where it was. The window asks for
    // the rectangle from before first: its own maximise is then a change of rectangle, which the
    // manager carries out after that, rather than the one the window has already.
    if (before.isValid()) m_window.setGeometry(before);
    apply(SizeCommand::Maximise);
    m_restoreGeometry = before;
}

void WindowSizing::noteNormalGeometry()
{
    if (m_maximised || (m_window.windowState() & (kManagerMaximised | Qt::WindowMinimized))) return;
    m_normal.note(m_window.geometry());
}
