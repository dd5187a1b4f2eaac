#pragma once
// Keeps a top-level window's shape equal to its pixels that are not the key colour. The
// window's own strip and controls are opaque; only the visible mode panel reports see-through
// pixels (ModePanel::keyRegion). The shape is recomputed from regions alone, never from
// pixels: when the panel says its region changed, and when a panel is shown, hidden, moved or
// resized, and when the window is resized.
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <vector>

class ModePanel;
class QWidget;

// The shape of a window of `windowRect` size (window coordinates, origin 0, 0) showing
// `panel` at `panelPos`: everything but the panel's see-through pixels, cut to the panel.
QRegion windowShape(const QRect& windowRect, const ModePanel* panel, QPoint panelPos);

class KeyShape : public QObject
{
    Q_OBJECT
public:
    explicit KeyShape(QWidget* window);
    void addPanel(ModePanel* panel);
    // Recomputes the shape and gives it to the window when it differs from the present one.
    void refresh();
    // The shape last given to the window.
    const QRegion& shape() const { return m_shape; }
    // In a translucent X11 window drawn by a compositor (a compositing manager, XWayland's
    // compositor) the shape is given as the input shape alone: the see-through pixels have
    // alpha 0 and are not cut out of the picture, so that moving the opening recomposes only
    // the pixels that changed.
    void setInputShapeOnly(bool on);
    // The window was made again: its shape is given afresh.
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    QRegion m_shape;
    std::vector<QPointer<ModePanel>> m_panels;
    bool m_inputShapeOnly = false;
};
