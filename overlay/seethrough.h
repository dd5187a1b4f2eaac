#pragma once
// How the window's see-through pixels are left out of it. Cut: the window's shape leaves them
// out of its picture and out of the mouse's reach, as on a plain X server. Alpha: wherever a
// compositor draws the screen (an X11 compositing manager, every XWayland window, Wayland), the
// window has an alpha channel, those pixels are painted with alpha 0 and the shape only takes
// the mouse, at every opacity: compositors do not all cut the picture to the shape, and one
// that recomposes a re-cut window does so over the whole window. The mask's colour is blended
// at its opacity there. A compositing manager that starts or stops changes the method at once.
#include <QObject>

class CompositorWatch;
class KeyShape;
class MaskPanel;
class Settings;
class QWidget;

class SeeThrough : public QObject
{
    Q_OBJECT
public:
    // Who draws the screen the window is on.
    enum class Display {
        X11,      // an X server of its own: composited while a compositing manager runs
        XWayland, // an X server whose windows a Wayland compositor draws
        Wayland,
        Other, // no see-through at all (offscreen)
    };
    static Display currentDisplay();
    // The X server the program talks to is XWayland: its outputs and input devices say so.
    static bool isXWayland();

    // Gives the window an alpha channel when it needs one from the start: made before the
    // window's native window is. A test names the display; the program finds it.
    SeeThrough(QWidget& window, KeyShape& shape, MaskPanel& mask, Settings& settings,
               Display display = currentDisplay());
    ~SeeThrough() override;

    // A compositor draws the window: its see-through pixels have alpha 0 and its shape only
    // takes the mouse.
    bool isComposited() const;
    // What the X11 compositing manager's selection says: one runs, or none. The window is made
    // again with an alpha channel when a manager first comes.
    void followManager(bool running);

private:
    // The mask's alpha and the shape's kind, from who draws the screen and the opacity.
    void apply();
    // The native window made again, with an alpha channel, where it was.
    void remakeWithAlpha();

    QWidget& m_window;
    KeyShape& m_shape;
    MaskPanel& m_mask;
    Settings& m_settings;
    const Display m_display;
    CompositorWatch* m_compositor = nullptr;
    bool m_managerRuns = false;
};
