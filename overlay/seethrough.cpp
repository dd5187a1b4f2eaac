#include "overlay/seethrough.h"

#include "core/settings.h"
#include "modes/maskpanel.h"
#include "overlay/compositorwatch.h"
#include "overlay/keyshape.h"

#include <QGuiApplication>
#include <QWidget>

namespace
{
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}
bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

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

SeeThrough::SeeThrough(QWidget& window, KeyShape& shape, MaskPanel& mask, Settings& settings)
    : QObject(&window), m_window(window), m_shape(shape), m_mask(mask), m_settings(settings)
{
    // A Wayland compositor does not cut the picture to the shape (the shape only takes the
    // input there): pixels left out of it must be transparent in the window's own buffer.
    if (onWayland()) window.setAttribute(Qt::WA_TranslucentBackground);
    // A translucent mask needs a window with an alpha channel, whose visual is chosen when
    // the native window is made. At full opacity the window stays as it always was.
    else if (onX11() && settings.maskOpacity() < 100)
        window.setAttribute(Qt::WA_TranslucentBackground);

    // The mask's colour is translucent only where a compositing manager blends it.
    m_compositor = new CompositorWatch(this);
    connect(m_compositor, &CompositorWatch::activeChanged, this, &SeeThrough::apply);
    connect(&settings, &Settings::displayChanged, this, &SeeThrough::followOpacity);
    apply();
}

SeeThrough::~SeeThrough() = default;

bool SeeThrough::isBlended() const
{
    return m_window.testAttribute(Qt::WA_TranslucentBackground) && m_compositor->isActive();
}

void SeeThrough::followOpacity()
{
    // The first time the opacity drops below 100 %, a window without an alpha channel is made
    // again with one (at 100 % it paints as an opaque window does, and keeps it).
    if (onX11() && m_settings.maskOpacity() < 100 &&
        !m_window.testAttribute(Qt::WA_TranslucentBackground))
        remakeWithAlpha();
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
    if (shown) m_window.QWidget::setVisible(true);
    m_shape.reset();
}

void SeeThrough::apply()
{
    const bool blended = isBlended();
    m_mask.setMaskAlpha(blended ? mask::coverAlpha(m_settings.maskOpacity()) : 255);
    // Under a compositing manager on X11, the see-through pixels (alpha 0) need no cut.
    m_shape.setInputShapeOnly(blended && onX11());
}
