// Following the monitors: a projector unplugged, a layout changed.
#include "overlay/overlaywindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

void OverlayWindow::setScreenSource(std::function<ScreenAreas()> source)
{
    m_screenSource = std::move(source);
}

ScreenAreas OverlayWindow::screenAreas() const
{
    return m_screenSource ? m_screenSource() : currentScreenAreas();
}

void OverlayWindow::watchScreens()
{
    // Signals only: nothing runs while the monitors stay as they are.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watchScreen(screen);
        screensChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &OverlayWindow::screensChanged);
    for (QScreen* screen : QGuiApplication::screens())
        watchScreen(screen);
}

void OverlayWindow::watchScreen(QScreen* screen)
{
    connect(screen, &QScreen::geometryChanged, this, &OverlayWindow::screensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &OverlayWindow::screensChanged);
}

void OverlayWindow::screensChanged()
{
    // One change of layout comes as several signals, and a removed screen may still be in
    // the list while its own signal runs: the window follows once, when they are all told.
    if (std::exchange(m_screensPending, true)) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_screensPending = false;
            followScreens(screenAreas());
        },
        Qt::QueuedConnection);
}

void OverlayWindow::followScreens(const ScreenAreas& screens)
{
    if (screens.isEmpty()) return;
    const bool across = m_settings.maximiseAcrossScreens();
    // Where a rectangle of the window goes; an own-maximised window that had to move covers
    // the monitor it lands on.
    const auto landing = [&](const QRect& r, bool maximised) {
        const QRect kept = keptOnScreens(r, screens);
        if (!maximised || kept == r) return kept;
        const QRect area = maximisedGeometry(kept, screens, across);
        return area.isValid() ? area : kept;
    };
    if (const QRect restore = m_sizing->restoreGeometry(); restore.isValid())
        m_sizing->setRestoreGeometry(landing(restore, false));
    if (m_overlayHidden) {
        if (m_shownGeometry.isValid())
            m_shownGeometry = landing(m_shownGeometry, m_sizing->isMaximised());
        return;
    }
    // A minimised window comes back to its restore rectangle, repaired above.
    if (isMinimized()) return;
    const QRect now = geometry();
    const QRect target = landing(now, m_sizing->isMaximised());
    if (target != now) setGeometry(target);
}
