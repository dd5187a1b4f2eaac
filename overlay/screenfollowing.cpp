#include "overlay/screenfollowing.h"

#include "overlay/overlayvisibility.h"
#include "overlay/windowsizing.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <utility>

ScreenFollowing::ScreenFollowing(QWidget& window, WindowSizing& sizing,
                                 OverlayVisibility& visibility)
    : QObject(&window), m_window(window), m_sizing(sizing), m_visibility(visibility)
{
    // Signals only: nothing runs while the monitors stay as they are.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenFollowing::screensChanged);
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
}

void ScreenFollowing::setScreenSource(std::function<ScreenAreas()> source)
{
    m_source = std::move(source);
}

ScreenAreas ScreenFollowing::screenAreas() const
{
    return m_source ? m_source() : currentScreenAreas();
}

void ScreenFollowing::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenFollowing::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFollowing::screensChanged);
}

void ScreenFollowing::screensChanged()
{
    // One change of layout comes as several signals, and a removed screen may still be in
    // the list while its own signal runs: the window follows once, when they are all told.
    if (std::exchange(m_pending, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            follow(screenAreas());
        },
        Qt::QueuedConnection);
}

void ScreenFollowing::follow(const ScreenAreas& screens)
{
    if (screens.isEmpty()) return;
    const bool across = m_sizing.acrossScreens();
    // Where a rectangle of the window goes; an own-maximised window that had to move covers
    // the monitor it lands on.
    const auto landing = [&](const QRect& r, bool maximised) {
        const QRect kept = keptOnScreens(r, screens);
        if (!maximised || kept == r) return kept;
        const QRect area = maximisedGeometry(kept, screens, across);
        return area.isValid() ? area : kept;
    };
    if (const QRect restore = m_sizing.restoreGeometry(); restore.isValid())
        m_sizing.setRestoreGeometry(landing(restore, false));
    if (m_visibility.isHidden()) {
        if (const QRect shown = m_visibility.shownGeometry(); shown.isValid())
            m_visibility.setShownGeometry(landing(shown, m_sizing.isMaximised()));
        return;
    }
    // A minimised window comes back to its restore rectangle, repaired above.
    if (m_window.isMinimized()) return;
    const QRect now = m_window.geometry();
    const QRect target = landing(now, m_sizing.isMaximised());
    if (target != now) m_window.setGeometry(target);
}
