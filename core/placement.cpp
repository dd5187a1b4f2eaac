#include "core/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace
{
// One axis of the way back: [lo, hi) shifted onto [screenLo, screenHi), then cut at the start
// when it is the longer of the two.
void shiftOnto(qint64& lo, qint64& hi, qint64 screenLo, qint64 screenHi)
{
    if (lo < screenLo) {
        hi += screenLo - lo;
        lo = screenLo;
    }
    if (hi > screenHi) {
        lo -= hi - screenHi;
        hi = screenHi;
    }
    lo = std::max(lo, screenLo);
}
} // namespace

QRect shiftedInto(const QRect& rect, const QRect& area)
{
    // Exclusive right and bottom edges in 64 bits: a stored rectangle may span the whole int
    // range, and QRect's own width() would overflow on it.
    qint64 left = rect.left(), right = qint64(rect.right()) + 1;
    qint64 top = rect.top(), bottom = qint64(rect.bottom()) + 1;
    shiftOnto(left, right, area.left(), qint64(area.right()) + 1);
    shiftOnto(top, bottom, area.top(), qint64(area.bottom()) + 1);
    // Every edge now lies in the area, so it fits an int.
    return QRect(QPoint(int(left), int(top)), QPoint(int(right - 1), int(bottom - 1)));
}

WindowPlacement repairPlacement(const WindowPlacement& stored, const WindowPlacement& current,
                                const QRect& virtualScreen)
{
    // Exclusive right and bottom edges in 64 bits: a stored rectangle may span the whole int
    // range, and QRect's own width() and intersection would overflow on it.
    const QRect& g = stored.normalGeometry;
    const qint64 left = g.left(), right = qint64(g.right()) + 1;
    const qint64 top = g.top(), bottom = qint64(g.bottom()) + 1;
    const QRect& v = virtualScreen;
    const qint64 screenLeft = v.left(), screenRight = qint64(v.right()) + 1;
    const qint64 screenTop = v.top(), screenBottom = qint64(v.bottom()) + 1;

    // Nothing of it on any monitor (an empty rectangle never is): the window stays as it is.
    if (std::max(left, screenLeft) >= std::min(right, screenRight) ||
        std::max(top, screenTop) >= std::min(bottom, screenBottom))
        return current;

    WindowPlacement repaired = stored;
    repaired.normalGeometry = shiftedInto(g, v);

    if (current.state == WindowPlacement::State::Maximised) {
        repaired.state = WindowPlacement::State::Maximised;
        repaired.unknownShowState.reset();
    }
    return repaired;
}

QRect virtualScreenGeometry()
{
    QRect v;
    for (const QScreen* s : QGuiApplication::screens())
        v |= s->geometry();
    return v;
}
