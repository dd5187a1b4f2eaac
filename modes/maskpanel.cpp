#include "modes/maskpanel.h"

#include "core/edgecursor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace mask
{

RECT normalised(const RECT& r)
{
    RECT n = r;
    if (n.left > n.right) std::swap(n.left, n.right);
    if (n.top > n.bottom) std::swap(n.top, n.bottom);
    return n;
}

RECT inner(const RECT& opening, int t)
{
    const RECT n = normalised(opening);
    // In 64 bits: a thickness of INT_MIN has no int negation.
    const long long th = t;
    const RECT i{RECT::sat(n.left + th), RECT::sat(n.top + th), RECT::sat(n.right - th),
                 RECT::sat(n.bottom - th)};
    if (i.isEmpty()) return RECT{};
    return i;
}

RECT handle(const RECT& opening)
{
    const RECT n = normalised(opening);
    RECT h{n.right, n.bottom, n.right, n.bottom};
    h.left = RECT::sat((long long)n.right - 2);
    h.top = RECT::sat((long long)n.bottom - 2);
    h.right = RECT::sat((long long)n.right + 18);
    h.bottom = RECT::sat((long long)n.bottom + 18);
    return h;
}

namespace
{
bool in(QPoint p, long long l, long long t, long long r, long long b)
{
    return l <= p.x() && p.x() < r && t <= p.y() && p.y() < b;
}
} // namespace

int HitTest(QPoint p, const RECT& opening, const RECT& handleRect, int t)
{
    if (handleRect.contains(p)) return ZONE_HANDLE;
    const RECT n = normalised(opening);
    const long long l = n.left, tp = n.top, r = n.right, b = n.bottom, th = t;
    if (in(p, l, tp, r, tp + th)) return in(p, r - th, tp, r, tp + th) ? ZONE_TOPRIGHT : ZONE_TOP;
    if (in(p, l, b - th, r, b)) {
        if (in(p, l, b - th, l + th, b)) return ZONE_BOTTOMLEFT;
        if (in(p, r - th, b - th, r, b)) return ZONE_BOTTOMRIGHT;
        return ZONE_BOTTOM;
    }
    if (in(p, l, tp, l + th, b)) return ZONE_LEFT;
    if (in(p, r - th, tp, r, b)) return ZONE_RIGHT;
    return ZONE_NONE;
}

Qt::CursorShape zoneCursor(int zone)
{
    switch (zone) {
    case ZONE_HANDLE:
        return Qt::SizeAllCursor;
    case ZONE_TOP:
        return CursorForEdges(Qt::TopEdge);
    case ZONE_BOTTOM:
        return CursorForEdges(Qt::BottomEdge);
    case ZONE_LEFT:
        return CursorForEdges(Qt::LeftEdge);
    case ZONE_RIGHT:
        return CursorForEdges(Qt::RightEdge);
    case ZONE_BOTTOMLEFT:
        return CursorForEdges(Qt::BottomEdge | Qt::LeftEdge);
    case ZONE_TOPRIGHT:
        return CursorForEdges(Qt::TopEdge | Qt::RightEdge);
    case ZONE_BOTTOMRIGHT:
        return CursorForEdges(Qt::BottomEdge | Qt::RightEdge);
    default:
        return Qt::ArrowCursor;
    }
}

DragEdges dragEdges(int zone, const RECT& opening)
{
    return DragEdges{zone, opening.left > opening.right, opening.top > opening.bottom};
}

void applyDrag(RECT& o, const DragEdges& e, int dx, int dy)
{
    auto add = [](int& edge, int d) { edge = RECT::sat((long long)edge + d); };
    int& left = e.flipX ? o.right : o.left;
    int& right = e.flipX ? o.left : o.right;
    int& top = e.flipY ? o.bottom : o.top;
    int& bottom = e.flipY ? o.top : o.bottom;
    switch (e.zone) {
    case ZONE_HANDLE:
        o.offset(dx, dy);
        break;
    case ZONE_TOP:
        add(top, dy);
        break;
    case ZONE_LEFT:
        add(left, dx);
        break;
    case ZONE_BOTTOM:
        add(bottom, dy);
        break;
    case ZONE_RIGHT:
        add(right, dx);
        break;
    case ZONE_BOTTOMLEFT:
        add(bottom, dy);
        add(left, dx);
        break;
    case ZONE_BOTTOMRIGHT:
        add(bottom, dy);
        add(right, dx);
        break;
    case ZONE_TOPRIGHT:
        add(top, dy);
        add(right, dx);
        break;
    default:
        break;
    }
}

} // namespace mask

MaskPanel::MaskPanel(Settings& settings, QWidget* parent)
    : ModePanel(settings, 104, parent), m_opening(settings.opening())
{
    // Moves without a button drive the cursor.
    setMouseTracking(true);
}

void MaskPanel::saveState()
{
    settings().setOpening(m_opening);
}

void MaskPanel::buildScene(Scene& scene, const Look& look)
{
    scene.push_back(SceneItem::fill(rect(), look.maskColour));
    drawAxes(scene, RECT{0, 0, width(), height()}, look);
    scene.push_back(SceneItem::fill(mask::normalised(m_opening), look.borderColour));
    scene.push_back(SceneItem::fill(mask::inner(m_opening, look.borderThickness), kKeyColour));
    m_handle = mask::handle(m_opening);
    scene.push_back(SceneItem::fill(m_handle, look.borderColour));
}

void MaskPanel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        if (!m_dragging) m_lastPoint = e->position().toPoint();
        m_dragging = true;
    }
    ModePanel::mousePressEvent(e);
}

void MaskPanel::endDrag()
{
    m_dragging = false;
    m_dragZone = ZONE_NONE;
    m_drag = {};
}

void MaskPanel::mouseReleaseEvent(QMouseEvent* e)
{
    // The panel that got the press gets the release wherever it happens: any release ends
    // the drag, so the opening never follows a pointer whose button is up.
    if (e->button() == Qt::LeftButton) endDrag();
    ModePanel::mouseReleaseEvent(e);
}

void MaskPanel::focusOutEvent(QFocusEvent* e)
{
    endDrag();
    ModePanel::focusOutEvent(e);
}

void MaskPanel::hideEvent(QHideEvent* e)
{
    endDrag();
    ModePanel::hideEvent(e);
}

void MaskPanel::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const int zone =
        mask::HitTest(p, m_opening, m_handle, settings().integer(Settings::BorderThickness));
    if (zone != ZONE_NONE)
        setCursor(mask::zoneCursor(zone));
    else
        unsetCursor();
    // A release that never arrived (the grab went elsewhere) ends the drag too.
    if (m_dragging && !(e->buttons() & Qt::LeftButton)) endDrag();
    if (m_dragging) {
        if (m_dragZone == ZONE_NONE) {
            m_dragZone = zone;
            m_drag = mask::dragEdges(zone, m_opening);
        }
        const long long dx = (long long)p.x() - m_lastPoint.x();
        const long long dy = (long long)p.y() - m_lastPoint.y();
        mask::applyDrag(m_opening, m_drag, RECT::sat(dx), RECT::sat(dy));
        redraw(false);
        m_lastPoint = p;
    }
    ModePanel::mouseMoveEvent(e);
}

void MaskPanel::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Left:
        m_opening.offset(-1, 0);
        break;
    case Qt::Key_Right:
        m_opening.offset(1, 0);
        break;
    case Qt::Key_Up:
        m_opening.offset(0, -1);
        break;
    case Qt::Key_Down:
        m_opening.offset(0, 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Kept from the main window, which would close on them.
        e->accept();
        return;
    default:
        ModePanel::keyPressEvent(e);
        return;
    }
    e->accept();
    redraw(false);
}

bool MaskPanel::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // These keys are the panel's, before any shortcut of the window.
            e->accept();
            return true;
        default:
            break;
        }
    }
    return ModePanel::event(e);
}
