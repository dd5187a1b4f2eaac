#pragma once
// How the window's see-through pixels are left out of it. Cut: the window's shape leaves them
// out of its picture and out of the mouse's reach, as on a plain X server. Alpha: where a
// compositor draws the screen, the window has an alpha channel, those pixels are painted with
// alpha 0 and the shape only takes the mouse; the mask's colour is blended at its opacity there.
// Which one holds follows the compositing manager starting and stopping, and the opacity.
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
    // Sets the window's alpha channel when it needs one from the start: call it before the
    // window's native window is made.
    SeeThrough(QWidget& window, KeyShape& shape, MaskPanel& mask, Settings& settings);
    ~SeeThrough() override;

    // A compositor blends the window's alpha channel now.
    bool isBlended() const;

private:
    // The opacity setting changed: a window with an alpha channel when it first needs one.
    void followOpacity();
    // The mask's alpha and the shape's kind, from the compositor and the opacity.
    void apply();
    // The native window made again, with an alpha channel, where it was.
    void remakeWithAlpha();

    QWidget& m_window;
    KeyShape& m_shape;
    MaskPanel& m_mask;
    Settings& m_settings;
    CompositorWatch* m_compositor = nullptr;
};
