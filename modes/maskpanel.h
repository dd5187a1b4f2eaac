#pragma once
// Mask panel: an opaque cover in the mask colour with one framed, see-through opening that
// the user moves by its handle or the arrow keys and resizes by its edges and corners.
#include "modes/modekinds.h"
#include "modes/modepanel.h"

#include <QPoint>
#include <QSize>

// Geometry of the opening, a QRect whose edges may be inverted (left beyond right, top below
// bottom: a negative width or height). The opening is then shown, hit and dragged as the
// rectangle between its edges, while its edges stay as they are. Edges are worked out in 64
// bits and held within what a QRect holds (core/geometry.h).
namespace mask
{
// The rectangle between the opening's edges, upright.
QRect normalised(const QRect& r);
// The part of the opening that is see-through: the shown opening less the frame of
// thickness t; empty when the frame fills the opening.
QRect inner(const QRect& opening, int t);
// The 20 x 20 move handle, 2 pixels inside the shown opening's bottom-right corner.
QRect handle(const QRect& opening);
// Zone under point p, tested in this order: handle, top strip (its right-hand t x t
// square is MaskZone::TopRight), bottom strip (its left- and right-hand squares are the two
// bottom corners), left strip, right strip.
MaskZone hitTest(QPoint p, const QRect& opening, const QRect& handle, int t);
Qt::CursorShape zoneCursor(MaskZone zone);

// A drag acts on the edges that were the shown ones when its zone was fixed.
struct DragEdges {
    MaskZone zone = MaskZone::None;
    bool flipX = false; // the shown left edge is the stored right edge
    bool flipY = false; // the shown top edge is the stored bottom edge
};
DragEdges dragEdges(MaskZone zone, const QRect& opening);
void applyDrag(QRect& opening, const DragEdges& edges, int dx, int dy);
// The opening moved by (dx, dy), its edges held within their limits.
QRect moved(const QRect& opening, int dx, int dy);

// Reading line by line: the opening moved by its own inner height (or width), so that the
// next band shows where the frame met the last one, and kept inside a panel of `size` (its
// top-left corner first, when it is larger than the panel). A frame that fills the opening
// leaves the whole opening as the step. Inverted edges stay inverted.
QRect stepped(const QRect& opening, int t, QSize size, Step step);

// The alpha of the cover for an opacity in percent, held within 10..100 %.
int coverAlpha(int percent);
} // namespace mask

class MaskPanel : public ModePanel
{
    Q_OBJECT
public:
    explicit MaskPanel(Settings& settings, QWidget* parent = nullptr);

    // The opening's edges in panel coordinates, as the user left them (maybe inverted); a
    // new opening shows at the next redraw.
    QRect opening() const { return m_opening; }
    void setOpening(const QRect& opening) { m_opening = opening; }
    // The move handle of the opening as last painted.
    QRect handle() const { return m_handle; }
    bool isDragging() const { return m_dragging; }
    MaskZone dragZone() const { return m_dragZone; }

    // How opaque the cover's own colour is painted (0..255; the frame, the handle and the
    // see-through part are not affected). Seen only where the window has an alpha channel
    // that a compositing manager honours; repaints when it changes.
    int maskAlpha() const { return m_maskAlpha; }
    void setMaskAlpha(int alpha);

    void saveState() override;
    // Moves the opening one step, as reading line by line does, and shows it at once.
    void stepOpening(mask::Step step);

protected:
    bool event(QEvent* e) override;
    void buildScene(Scene& scene, const Look& look) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void endDrag();

    QRect m_opening;
    QRect m_handle;
    bool m_dragging = false;
    QPoint m_lastPoint;
    MaskZone m_dragZone = MaskZone::None;
    mask::DragEdges m_drag;
    int m_maskAlpha = 255;
};
