#pragma once
// Moving a window by a press on its background and sizing it by its border or grip, for a
// window without the window manager's frame: the press waits for the pointer's travel past
// the drag distance, then the window manager takes the drag over where it can, or the
// program moves or sizes the window by hand.
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

class QMouseEvent;
class QWidget;

class WindowDrag : public QObject
{
    Q_OBJECT
public:
    explicit WindowDrag(QWidget& window);

    // A press with the left button at `e` on `edges` (none: the background) begins a drag;
    // the moves that follow carry it on.
    void begin(const QMouseEvent* e, Qt::Edges edges);
    // Whether the pointer's moves go to moveTo(): a press waiting for its travel, or a drag by
    // hand (not one the window manager has).
    bool takesMoves() const { return m_drag != Drag::None && m_drag != Drag::Manager; }
    void moveTo(const QMouseEvent* e);
    // The left button is up.
    void end();

private:
    void byHand(QPoint global);

    QWidget& m_window;
    // A press waiting for the pointer's travel past the drag distance; moving or sizing by
    // hand, where the window manager cannot do it; handed over to the window manager.
    enum class Drag { None, Pending, Move, Size, Manager } m_drag = Drag::None;
    Qt::Edges m_edges;
    // Watches the button while the window manager has the drag: released before the manager
    // took the pointer, over a window the program was not yet under, the release reaches
    // neither the program nor the manager.
    QTimer m_managerDragWatch;
    QPoint m_start;
    QRect m_startGeometry;
};
