#pragma once
// Mask panel: an opaque cover in the mask colour with one framed, see-through opening that
// the user moves by its handle or the arrow keys and resizes by its edges and corners.
#include "core/rect.h"
#include "modes/modepanel.h"

#include <QPoint>
#include <QSize>

constexpr int ZONE_HANDLE = 0;
constexpr int ZONE_TOP = 1;
constexpr int ZONE_LEFT = 2;
constexpr int ZONE_BOTTOM = 3;
constexpr int ZONE_RIGHT = 4;
constexpr int ZONE_NONE = 5;
constexpr int ZONE_BOTTOMLEFT = 6;
constexpr int ZONE_BOTTOMRIGHT = 7;
constexpr int ZONE_TOPRIGHT = 8;

// Geometry of the opening. Stored edges may be inverted (left beyond right, top below
// bottom): the opening is then shown, hit and dragged as the rectangle between its edges,
// while the stored edges stay as they are.
namespace mask
{
RECT normalised(const RECT& r);
// The part of the opening that is see-through: the shown opening less the frame of
// thickness t; empty when the frame fills the opening.
RECT inner(const RECT& opening, int t);
// The 20 x 20 move handle, 2 pixels inside the shown opening's bottom-right corner.
RECT handle(const RECT& opening);
// Zone under point p, tested in this order: handle, top strip (its right-hand t x t
// square is ZONE_TOPRIGHT), bottom strip (its left- and right-hand squares are the two
// bottom corners), left strip, right strip.
int HitTest(QPoint p, const RECT& opening, const RECT& handle, int t);
Qt::CursorShape zoneCursor(int zone);

// A drag acts on the edges that were the shown ones when its zone was fixed.
struct DragEdges {
    int zone = ZONE_NONE;
    bool flipX = false; // the shown left edge is the stored right edge
    bool flipY = false; // the shown top edge is the stored bottom edge
};
DragEdges dragEdges(int zone, const RECT& opening);
void applyDrag(RECT& opening, const DragEdges& edges, int dx, int dy);

// Reading line by line: the opening moved by its own inner height (or width), so that the
// next band shows where the frame met the last one, and kept inside a panel of `size` (its
// top-left corner first, when it is larger than the panel). A frame that fills the opening
// leaves the whole opening as the step. Inverted edges stay inverted.
enum class Step { Down, Up, Right, Left };
RECT stepped(const RECT& opening, int t, QSize size, Step step);
} // namespace mask

class MaskPanel : public ModePanel
{
    Q_OBJECT
public:
    explicit MaskPanel(Settings& settings, QWidget* parent = nullptr);

    // The opening's edges in panel coordinates, as the user left them (maybe inverted); a
    // new opening shows at the next redraw.
    RECT opening() const { return m_opening; }
    void setOpening(const RECT& opening) { m_opening = opening; }
    // The move handle of the opening as last painted.
    RECT handle() const { return m_handle; }
    bool isDragging() const { return m_dragging; }
    int dragZone() const { return m_dragZone; }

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

    RECT m_opening;
    RECT m_handle;
    bool m_dragging = false;
    QPoint m_lastPoint;
    int m_dragZone = ZONE_NONE;
    mask::DragEdges m_drag;
};
