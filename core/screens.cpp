/*
 * Works out which monitor a point or window belongs to and where a window should go.
 * currentScreenAreas() takes the monitors from Qt; the other functions work only on the list they
 * are given. Whole monitors decide which one is nearest, while the available area bounds a
 * maximised window or one brought back from off every monitor. The shifting and cutting itself is
 * left to repairPlacement() and shiftedInto().
 */
#include "core/screens.h"

#include "core/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <limits>

namespace
{
// Squared distance from `p` to the nearest point of `r`; 0 inside. In 64 bits: the
// coordinates may be anywhere in the int range.
qint64 distanceSquared(const QRect& r, QPoint p)
{
    const auto gap = [](qint64 v, qint64 lo, qint64 hi) -> qint64 {
        return v < lo ? lo - v : v > hi ? v - hi : 0;
    };
    // QRect's right() and bottom() are the last column and row inside, so a monitor 1920 wide at 0
    // spans 0 to 1919 and x = 2000 gives a gap of 81.
    const qint64 dx = gap(p.x(), r.left(), r.right());
    const qint64 dy = gap(p.y(), r.top(), r.bottom());
    return dx * dx + dy * dy;
}

// The area a window may cover on `s`; the whole monitor when its system names none.
QRect usable(const ScreenArea& s)
{
    return s.available.isValid() ? s.available : s.geometry;
}
} // namespace

int screenIndexAt(const ScreenAreas& screens, QPoint point)
{
    int best = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < screens.size(); ++i) {
        // An invalid rectangle is passed over, so a list holding nothing else gives -1, as an
        // empty one does.
        if (!screens[i].geometry.isValid()) continue;
        const qint64 d = distanceSquared(screens[i].geometry, point);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QRect maximisedGeometry(const QRect& window, const ScreenAreas& screens, bool acrossScreens)
{
    if (acrossScreens) {
        QRect all;
        for (const ScreenArea& s : screens)
            if (s.geometry.isValid()) all |= usable(s);
        return all;
    }
    const int i = screenIndexAt(screens, window.center());
    return i < 0 ? QRect() : usable(screens[i]);
}

QRect keptOnScreens(const QRect& window, const ScreenAreas& screens)
{
    QRect all;
    bool onAMonitor = false;
    for (const ScreenArea& s : screens) {
        all |= s.geometry;
        onAMonitor = onAMonitor || s.geometry.intersects(window);
    }
    if (!window.isValid() || !all.isValid()) return window;

    if (onAMonitor) {
        WindowPlacement p;
        p.normalGeometry = window;
        // The window is also passed as its own fallback, so no other placement can replace it.
        return repairPlacement(p, p, all).normalGeometry;
    }
    // Off every monitor: shifted the same way into the nearest one's available area.
    return shiftedInto(window, usable(screens[screenIndexAt(screens, window.center())]));
}

WindowPlacement placementOnScreens(const WindowPlacement& stored, const WindowPlacement& current,
                                   const ScreenAreas& screens)
{
    QRect all;
    for (const ScreenArea& s : screens)
        all |= s.geometry;
    WindowPlacement placed = repairPlacement(stored, current, all);
    // With a 1920x1080 monitor at 0,0 and a 1920x2160 one to its right, a 400x300 window at
    // 100,1500 is inside the bounding rectangle but on neither monitor; it goes to the first, 570
    // rows from its centre.
    if (placed.normalGeometry.isValid())
        placed.normalGeometry = keptOnScreens(placed.normalGeometry, screens);
    return placed;
}

QRect dialogMonitor(const QRect& owner, const ScreenAreas& screens)
{
    const int i = owner.isValid() ? screenIndexAt(screens, owner.center()) : 0;
    // An empty list fails the upper bound even for index 0, and -1 fails the lower one.
    return i >= 0 && i < screens.size() ? screens[i].geometry : QRect();
}

ScreenAreas currentScreenAreas()
{
    ScreenAreas screens;
    for (const QScreen* s : QGuiApplication::screens())
        screens.append({s->geometry(), s->availableGeometry()});
    return screens;
}
