#pragma once
// Whether a compositing manager draws the screen, known at every moment: only then does a
// window's alpha channel show (without one the X server ignores it). On X11 the manager of
// screen n owns the selection _NET_WM_CM_S<n>; its owner changes are reported by the XFixes
// extension as events, so watching costs nothing while nothing happens (no polling). A
// Wayland display is always composited; any other platform is taken as not composited.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRegion>

class QWindow;

// On X11, sets the region of `window` that takes the mouse (its input shape) without cutting
// its picture, or gives the whole window back the mouse when `whole`. False where there is no
// such thing (another platform).
bool setInputShape(QWindow* window, const QRegion& region, bool whole = false);

class CompositorWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit CompositorWatch(QObject* parent = nullptr);
    ~CompositorWatch() override;

    bool isActive() const { return m_active; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void activeChanged(bool active);

private:
    void setActive(bool active);

    void* m_connection = nullptr; // xcb_connection_t, when watching
    quint32 m_selection = 0;      // the _NET_WM_CM_S<n> atom
    quint8 m_firstEvent = 0;      // where the XFixes events start
    bool m_active = false;
};
