#include "overlay/seethrough.h"

#include "core/settings.h"
#include "modes/maskpanel.h"
#include "overlay/compositorwatch.h"
#include "overlay/keyshape.h"

#include <QGuiApplication>
#include <QInputDevice>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace
{
// A window's native window made and unmade, which QWidget keeps to itself and its kind.
struct NativeWindow : QWidget {
    static void remake(QWidget& w)
    {
        constexpr auto destroyIt = &NativeWindow::destroy;
        constexpr auto createIt = &NativeWindow::create;
        (w.*destroyIt)(true, true);
        (w.*createIt)(0, true, true);
    }
};
} // namespace

bool SeeThrough::isXWayland()
{
    // XWayland names its outputs XWAYLAND0, XWAYLAND1… and its input devices
    // xwayland-pointer:N, xwayland-keyboard:N…; no other X server does. Either is enough:
    // a newer one may name its outputs after the compositor's.
    const auto screens = QGuiApplication::screens();
    for (const QScreen* s : screens)
        if (s->name().startsWith(QLatin1String("XWAYLAND"))) return true;
    const auto devices = QInputDevice::devices();
    for (const QInputDevice* d : devices)
        if (d->name().startsWith(QLatin1String("xwayland-"), Qt::CaseInsensitive)) return true;
    return false;
}

SeeThrough::Display SeeThrough::currentDisplay()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland"))) return Display::Wayland;
    if (platform == QLatin1String("xcb")) return isXWayland() ? Display::XWayland : Display::X11;
    return Display::Other;
}

SeeThrough::SeeThrough(QWidget& window, KeyShape& shape, MaskPanel& mask, Settings& settings,
                       Display display)
    : QObject(&window), m_window(window), m_shape(shape), m_mask(mask), m_settings(settings),
      m_display(display)
{
    if (m_display == Display::X11) {
        m_compositor = new CompositorWatch(this);
        m_managerRuns = m_compositor->isActive();
        // Queued: the window may be made again, which is not done inside the X event's
        // own handling.
        connect(m_compositor, &CompositorWatch::activeChanged, this, &SeeThrough::followManager,
                Qt::QueuedConnection);
    }
    // The visual is chosen when the native window is made: an alpha channel from the start
    // wherever a compositor draws the screen. Without one the window stays as it always was.
    if (isComposited()) window.setAttribute(Qt::WA_TranslucentBackground);
    connect(&settings, &Settings::maskOpacityChanged, this, &SeeThrough::apply);
    apply();
}

SeeThrough::~SeeThrough() = default;

bool SeeThrough::isComposited() const
{
    switch (m_display) {
    case Display::X11:
        return m_managerRuns;
    case Display::XWayland:
    case Display::Wayland:
        return true;
    case Display::Other:
        break;
    }
    return false;
}

void SeeThrough::followManager(bool running)
{
    if (m_display != Display::X11 || running == m_managerRuns) return;
    m_managerRuns = running;
    apply();
}

void SeeThrough::remakeWithAlpha()
{
    m_window.setAttribute(Qt::WA_TranslucentBackground);
    if (!m_window.testAttribute(Qt::WA_WState_Created)) return;
    const QRect where = m_window.geometry();
    const bool shown = m_window.isVisible();
    // Unmapped as a plain widget, as hiding the whole window is.
    if (shown) m_window.QWidget::setVisible(false);
    // The shape goes to the new window as its own, never as a clip of the painting.
    m_window.clearMask();
    NativeWindow::remake(m_window);
    m_window.setGeometry(where);
    // The new native window starts in no state: a minimised one is mapped minimised again.
    if (QWindow* native = m_window.windowHandle())
        native->setWindowStates(m_window.windowState() & ~Qt::WindowActive);
    if (shown) m_window.QWidget::setVisible(true);
    m_shape.reset();
}

void SeeThrough::apply()
{
    const bool composited = isComposited();
    // A window first made without an alpha channel is made again with one; one that has it
    // keeps it when the manager goes (it is cut by its shape then, its alpha unseen).
    if (composited && !m_window.testAttribute(Qt::WA_TranslucentBackground)) remakeWithAlpha();
    const bool blended = composited && m_window.testAttribute(Qt::WA_TranslucentBackground);
    m_mask.setMaskAlpha(blended ? mask::coverAlpha(m_settings.maskOpacity()) : 255);
    // On an X server the see-through pixels (alpha 0) need no cut while a compositor draws;
    // a Wayland compositor takes the shape as the input region by itself.
    m_shape.setInputShapeOnly(blended && m_display != Display::Wayland);
}
