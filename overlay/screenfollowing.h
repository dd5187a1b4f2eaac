#pragma once
// Following the monitors (a projector unplugged, a layout changed): a window no longer on one
// is brought onto one that is there, an own-maximised one maximised again where it lands, and
// so are the rectangles a restore and a hidden window's showing go back to. It watches Qt's
// screen signals, which lead to one queued look at the monitors however many come.
#include "core/screens.h"

#include <QObject>
#include <functional>

class QScreen;
class QWidget;
class OverlayVisibility;
class WindowSizing;

class ScreenFollowing : public QObject
{
    Q_OBJECT
public:
    ScreenFollowing(QWidget& window, WindowSizing& sizing, OverlayVisibility& visibility);

    // Where the monitors come from: Qt's own screens unless a test gives a list of its own.
    void setScreenSource(std::function<ScreenAreas()> source);
    ScreenAreas screenAreas() const;
    // Brings the window's rectangles onto `screens`; nothing moves while they still hold it.
    void follow(const ScreenAreas& screens);

private:
    void watchScreen(QScreen* screen);
    void screensChanged();

    QWidget& m_window;
    WindowSizing& m_sizing;
    OverlayVisibility& m_visibility;
    std::function<ScreenAreas()> m_source;
    bool m_pending = false;
};
