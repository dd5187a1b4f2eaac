/*
 * Computes where the main window's controls lie, which mode a list choice selects, and how a
 * border drag changes the window. The functions keep no state: results depend on the arguments
 * alone.
 */
#include "overlay/overlaylayout.h"

#include "modes/modekinds.h"

#include <algorithm>

static_assert(minimumWindowSize() == QSize(347 + 8, 288 + 8));

StripLayout layoutFor(int w, int h)
{
    // The credit line and the panel area shrink to nothing rather than turn inside out
    // when the client area is lower than the two strips together (while minimised).
    StripLayout l;
    // Buttons are 21 pixels wide with one pixel between them: for w = 347 they start at x 326, 304
    // and 282. The maximiser and restaurer share one place.
    l.quitter = QRect(w - 21, 0, 21, 21);
    l.maximiser = QRect(w - 43, 0, 21, 21);
    l.restaurer = QRect(w - 43, 0, 21, 21);
    l.minimiser = QRect(w - 65, 0, 21, 21);
    l.aide = QRect(w - 21, 24, 21, 21);
    l.reglages = QRect(w - 43, 24, 21, 21);
    l.credit = QRect(0, h - 15, std::max(0, w - 25), 15);
    l.comboMode = QRect(0, 0, 200, 24);
    l.comboAxes = QRect(0, 25, 200, 24);
    // The 68 is 51 above the panel, 15 for the credit line and 2 between them: h = 288 gives a
    // height of 220.
    l.panel = QRect(0, 51, std::max(0, w), std::max(0, h - 68));
    return l;
}

// The current group is kept only when modeIndex is 1 and axesIndex lies outside 0 to 3.
Selection selectionFor(int modeIndex, int axesIndex, int currentGroup)
{
    if (modeIndex != 1) return {MODE_MASK, AXES_NONE};
    switch (axesIndex) {
    case 0:
        return {MODE_AXES, AXES_SPACE};
    case 1:
        return {MODE_AXES, AXES_ORIENTATION};
    case 2:
        return {MODE_TIME, AXES_TIME_HORIZONTAL};
    case 3:
        return {MODE_TIME, AXES_TIME_VERTICAL};
    default:
        return {currentGroup, AXES_NONE};
    }
}

Qt::Edges borderEdgesAt(QSize size, QPoint p)
{
    constexpr int corner = 16; // how far along an edge a corner grab reaches
    const int w = size.width(), h = size.height();
    const bool inBorder = p.x() < kSizingBorder || p.y() < kSizingBorder ||
                          p.x() >= w - kSizingBorder || p.y() >= h - kSizingBorder;
    if (!inBorder) return {};
    Qt::Edges e;
    if (p.x() < corner)
        e |= Qt::LeftEdge;
    else if (p.x() >= w - corner)
        e |= Qt::RightEdge;
    if (p.y() < corner)
        e |= Qt::TopEdge;
    else if (p.y() >= h - corner)
        e |= Qt::BottomEdge;
    // Along the middle of an edge only that edge moves.
    if (p.x() >= kSizingBorder && p.x() < w - kSizingBorder) e &= Qt::TopEdge | Qt::BottomEdge;
    if (p.y() >= kSizingBorder && p.y() < h - kSizingBorder) e &= Qt::LeftEdge | Qt::RightEdge;
    return e;
}

QRect resizedRect(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum)
{
    int l = start.left(), t = start.top();
    int r = l + start.width(), b = t + start.height(); // exclusive
    // The moving edge stops at the minimum: left 100, width 400 and minimum 355, dragged right by
    // 100, gives min(200, 145) = 145, with the right edge still at 500.
    if (edges & Qt::LeftEdge) l = std::min(l + delta.x(), r - minimum.width());
    if (edges & Qt::RightEdge) r = std::max(r + delta.x(), l + minimum.width());
    if (edges & Qt::TopEdge) t = std::min(t + delta.y(), b - minimum.height());
    if (edges & Qt::BottomEdge) b = std::max(b + delta.y(), t + minimum.height());
    return QRect(l, t, r - l, b - t);
}
