/*
 * Draws a cover with a movable, resizable opening in it and turns mouse, finger and key input into
 * changes of that opening. The functions in the mask namespace do the geometry without state of
 * their own; the panel holds the opening, the handle rectangle and the drag in progress. The
 * stored opening may be inverted once one edge is dragged past another, so drawing and hit testing
 * work on a normalised copy, while changes go to the stored edges. Input changes the opening and
 * asks for a redraw, and building the scene refreshes the handle that the next hit test uses.
 */
#include "modes/maskpanel.h"

#include "core/edgecursor.h"
#include "core/geometry.h"
#include "core/pointer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace mask
{

QRect normalised(const QRect& r)
{
    return geometry::normalised(r);
}

// The part of the opening inside its border. Edges 10 and 50 with thickness 3 leave 13 to 47; when
// the two borders meet or cross, the result is an empty rectangle, which fills nothing in the
// scene.
QRect inner(const QRect& opening, int t)
{
    const QRect n = normalised(opening);
    // In 64 bits: a thickness of INT_MIN has no int negation.
    const qint64 th = t;
    const qint64 l = n.left() + th, tp = n.top() + th;
    const qint64 r = geometry::rightEdge(n) - th, b = geometry::bottomEdge(n) - th;
    if (r <= l || b <= tp) return QRect();
    return geometry::fromEdges(l, tp, r, b);
}

QRect handle(const QRect& opening)
{
    const QRect n = normalised(opening);
    const qint64 r = geometry::rightEdge(n), b = geometry::bottomEdge(n);
    // A 20 pixel square that overlaps the opening's lower right corner by 2 pixels: right edge 100
    // gives 98 to 118.
    return geometry::fromEdges(r - 2, b - 2, r + 18, b + 18);
}

namespace
{
bool in(QPoint p, qint64 l, qint64 t, qint64 r, qint64 b)
{
    // Half-open: the left and top edges belong to the rectangle, the right and bottom ones do not,
    // so adjoining zones share no pixel.
    return l <= p.x() && p.x() < r && t <= p.y() && p.y() < b;
}
} // namespace

MaskZone hitTest(QPoint p, const QRect& opening, const QRect& handleRect, int t)
{
    // Tested first because the handle overlaps the bottom right corner of the border and is
    // painted over it.
    if (in(p, handleRect.left(), handleRect.top(), geometry::rightEdge(handleRect),
           geometry::bottomEdge(handleRect)))
        return MaskZone::Handle;
    const QRect n = normalised(opening);
    const qint64 l = n.left(), tp = n.top(), th = t;
    const qint64 r = geometry::rightEdge(n), b = geometry::bottomEdge(n);
    // The top band goes before the sides, so the upper left corner counts as Top; there is no zone
    // for that corner. In an opening lower than two borders, Top also wins over Bottom.
    if (in(p, l, tp, r, tp + th))
        return in(p, r - th, tp, r, tp + th) ? MaskZone::TopRight : MaskZone::Top;
    if (in(p, l, b - th, r, b)) {
        if (in(p, l, b - th, l + th, b)) return MaskZone::BottomLeft;
        if (in(p, r - th, b - th, r, b)) return MaskZone::BottomRight;
        return MaskZone::Bottom;
    }
    if (in(p, l, tp, l + th, b)) return MaskZone::Left;
    if (in(p, r - th, tp, r, b)) return MaskZone::Right;
    return MaskZone::None;
}

Qt::CursorShape zoneCursor(MaskZone zone)
{
    switch (zone) {
    case MaskZone::Handle:
        return Qt::SizeAllCursor;
    case MaskZone::Top:
        return cursorForEdges(Qt::TopEdge);
    case MaskZone::Bottom:
        return cursorForEdges(Qt::BottomEdge);
    case MaskZone::Left:
        return cursorForEdges(Qt::LeftEdge);
    case MaskZone::Right:
        return cursorForEdges(Qt::RightEdge);
    case MaskZone::BottomLeft:
        return cursorForEdges(Qt::BottomEdge | Qt::LeftEdge);
    case MaskZone::TopRight:
        return cursorForEdges(Qt::TopEdge | Qt::RightEdge);
    case MaskZone::BottomRight:
        return cursorForEdges(Qt::BottomEdge | Qt::RightEdge);
    default:
        return Qt::ArrowCursor;
    }
}

// Records which shown edge is which stored edge. With stored left 90 and right 40, flipX is true
// and the shown left edge is the stored right one.
DragEdges dragEdges(MaskZone zone, const QRect& opening)
{
    return DragEdges{zone, geometry::width(opening) < 0, geometry::height(opening) < 0};
}

void applyDrag(QRect& o, const DragEdges& e, int dx, int dy)
{
    qint64 edges[4] = {o.left(), o.top(), geometry::rightEdge(o), geometry::bottomEdge(o)};
    // References into the stored edges, so the cases below can speak of shown edges. In a flipped
    // opening stored as left 90, right 40, dragging Left by -5 turns the stored right edge into
    // 35. The flips stay as they were when the zone was chosen, so an edge dragged past its
    // opposite remains the one that moves.
    qint64& left = edges[e.flipX ? 2 : 0];
    qint64& right = edges[e.flipX ? 0 : 2];
    qint64& top = edges[e.flipY ? 3 : 1];
    qint64& bottom = edges[e.flipY ? 1 : 3];
    switch (e.zone) {
    case MaskZone::Handle:
        o = moved(o, dx, dy);
        return;
    case MaskZone::Top:
        top += dy;
        break;
    case MaskZone::Left:
        left += dx;
        break;
    case MaskZone::Bottom:
        bottom += dy;
        break;
    case MaskZone::Right:
        right += dx;
        break;
    case MaskZone::BottomLeft:
        bottom += dy;
        left += dx;
        break;
    case MaskZone::BottomRight:
        bottom += dy;
        right += dx;
        break;
    case MaskZone::TopRight:
        top += dy;
        right += dx;
        break;
    default:
        return;
    }
    o = geometry::fromEdges(edges[0], edges[1], edges[2], edges[3]);
}

QRect moved(const QRect& o, int dx, int dy)
{
    return geometry::fromEdges(qint64(o.left()) + dx, qint64(o.top()) + dy,
                               geometry::rightEdge(o) + dx, geometry::bottomEdge(o) + dy);
}

// Moves the opening by the size of its inner part, so the new view begins where the old one ended.
// Top 10, height 100 and border 3 show 94 pixels: Down goes to 104, whose inner part starts at
// 107, the old inner bottom edge.
QRect stepped(const QRect& opening, int t, QSize size, Step step)
{
    const QRect n = normalised(opening);
    const QRect seen = inner(opening, t);
    const bool vertical = step == Step::Down || step == Step::Up;
    const qint64 extent = vertical ? geometry::height(n) : geometry::width(n);
    // With no inner part to measure, the step is the whole opening.
    const qint64 by = seen.isEmpty() ? extent
                      : vertical     ? geometry::height(seen)
                                     : geometry::width(seen);
    const qint64 from = vertical ? n.top() : n.left();
    const qint64 room = vertical ? size.height() : size.width();
    qint64 to = from + (step == Step::Down || step == Step::Right ? by : -by);
    // The limit of 0 is applied last, so an opening larger than the panel starts at 0 instead of
    // at a negative position.
    to = std::max<qint64>(std::min(to, room - extent), 0);
    // The shown edges move; which stored edge each one is stays as it was.
    qint64 edges[4] = {opening.left(), opening.top(), geometry::rightEdge(opening),
                       geometry::bottomEdge(opening)};
    const bool upright = vertical ? geometry::height(opening) >= 0 : geometry::width(opening) >= 0;
    qint64& low = edges[vertical ? (upright ? 1 : 3) : (upright ? 0 : 2)];
    qint64& high = edges[vertical ? (upright ? 3 : 1) : (upright ? 2 : 0)];
    low = to;
    high = to + extent;
    return geometry::fromEdges(edges[0], edges[1], edges[2], edges[3]);
}

int coverAlpha(int percent)
{
    const int p = std::clamp(percent, Settings::kMinMaskOpacity, 100);
    // Adding 50 rounds to the nearest value: 50 percent gives 12800 / 100 = 128, and 100 percent
    // gives 255.
    return (p * 255 + 50) / 100;
}
} // namespace mask

MaskPanel::MaskPanel(Settings& settings, QWidget* parent)
    : ModePanel(settings, parent), m_opening(settings.opening())
{
    // Moves without a button drive the cursor.
    setMouseTracking(true);
}

void MaskPanel::setMaskAlpha(int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == m_maskAlpha) return;
    m_maskAlpha = alpha;
    redraw(true);
}

void MaskPanel::saveState()
{
    // The panel works on its own copy of the opening; drags, steps and key moves reach the
    // settings only here.
    settings().setOpening(m_opening);
}

void MaskPanel::stepOpening(mask::Step step)
{
    m_opening = mask::stepped(m_opening, look().borderThickness, size(), step);
    redraw(false);
}

void MaskPanel::buildScene(Scene& scene, const Look& look)
{
    scene.push_back(SceneItem::fill(rect(), look.maskColour, m_maskAlpha));
    drawAxes(scene, rect(), look);
    // The order matters, as later items cover earlier ones: the border colour fills the whole
    // opening, then the key colour replaces its inner part, leaving a frame.
    scene.push_back(SceneItem::fill(mask::normalised(m_opening), look.borderColour));
    scene.push_back(SceneItem::fill(mask::inner(m_opening, look.borderThickness), kKeyColour));
    // Kept for the mouse handlers, so that hit tests use the handle as last put in a scene.
    m_handle = mask::handle(m_opening);
    scene.push_back(SceneItem::fill(m_handle, look.borderColour));
}

void MaskPanel::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // A repeated left press during a drag must not move the reference point, or the distance
        // since the last move would be lost.
        if (!m_dragging) {
            m_lastPoint = e->position().toPoint();
            // A finger's first move may already be past a thin edge: what it drags is what
            // it came down on. (A pointer's zone is the one its first move is in.)
            if (isFromFinger(e)) {
                m_dragZone =
                    mask::hitTest(m_lastPoint, m_opening, m_handle, look().borderThickness);
                m_drag = mask::dragEdges(m_dragZone, m_opening);
            }
        }
        m_dragging = true;
    }
    ModePanel::mousePressEvent(e);
}

void MaskPanel::endDrag()
{
    m_dragging = false;
    m_dragZone = MaskZone::None;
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
    // The release may go elsewhere once focus is lost, so the drag is not left waiting for it.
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
    const MaskZone zone = mask::hitTest(p, m_opening, m_handle, look().borderThickness);
    if (zone != MaskZone::None)
        setCursor(mask::zoneCursor(zone));
    else
        unsetCursor();
    // A release that never arrived (the grab went elsewhere) ends the drag too.
    if (m_dragging && !(e->buttons() & Qt::LeftButton)) endDrag();
    if (m_dragging) {
        // While no zone is held, each move tries again: a press off the border takes hold when the
        // pointer reaches it. Until then applyDrag changes nothing.
        if (m_dragZone == MaskZone::None) {
            m_dragZone = zone;
            m_drag = mask::dragEdges(zone, m_opening);
        }
        const qint64 dx = qint64(p.x()) - m_lastPoint.x();
        const qint64 dy = qint64(p.y()) - m_lastPoint.y();
        mask::applyDrag(m_opening, m_drag, geometry::saturate(dx), geometry::saturate(dy));
        redraw(false);
        // Distances are counted from the previous move, so each one is applied once.
        m_lastPoint = p;
    }
    ModePanel::mouseMoveEvent(e);
}

void MaskPanel::keyPressEvent(QKeyEvent* e)
{
    // Arrow keys shift the opening by one pixel and go on to the redraw below; unlike stepOpening,
    // they do not hold it within the panel.
    switch (e->key()) {
    case Qt::Key_Left:
        m_opening = mask::moved(m_opening, -1, 0);
        break;
    case Qt::Key_Right:
        m_opening = mask::moved(m_opening, 1, 0);
        break;
    case Qt::Key_Up:
        m_opening = mask::moved(m_opening, 0, -1);
        break;
    case Qt::Key_Down:
        m_opening = mask::moved(m_opening, 0, 1);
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
    // Qt asks with this event before it matches shortcuts; accepting it makes the key arrive as an
    // ordinary press in keyPressEvent. The keys listed here have to match those handled there.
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
