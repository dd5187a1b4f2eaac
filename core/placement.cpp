#include "core/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

WINDOWPLACEMENT RepairPlacement(const WINDOWPLACEMENT& stored, const WINDOWPLACEMENT& current,
                                const RECT& v)
{
    WINDOWPLACEMENT m = stored;
    m.length = 44;

    // 64-bit arithmetic: stored edges may sit at the int limits.
    long long l = stored.rcNormalPosition.left, r = stored.rcNormalPosition.right;
    long long t = stored.rcNormalPosition.top, b = stored.rcNormalPosition.bottom;
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);

    const long long il = std::max<long long>(l, v.left), ir = std::min<long long>(r, v.right);
    const long long it = std::max<long long>(t, v.top), ib = std::min<long long>(b, v.bottom);
    if (il >= ir || it >= ib) {
        m = current; // nothing of it on any monitor: keep the window where it is
        m.length = 44;
    } else {
        if (!(il == l && ir == r && it == t && ib == b)) {
            if (l < v.left) {
                r += v.left - l;
                l += v.left - l;
            }
            if (r > v.right) {
                l -= r - v.right;
                r -= r - v.right;
            }
            if (l < v.left) l = v.left;
            if (t < v.top) {
                b += v.top - t;
                t += v.top - t;
            }
            if (b > v.bottom) {
                t -= b - v.bottom;
                b -= b - v.bottom;
            }
            if (t < v.top) t = v.top;
        }
        m.rcNormalPosition = RECT{RECT::sat(l), RECT::sat(t), RECT::sat(r), RECT::sat(b)};
    }

    const int s = current.showCmd;
    if (m.showCmd == SW_MINIMIZE && s != SW_MINIMIZE) m.showCmd = SW_RESTORE;
    if (m.showCmd != SW_SHOWMAXIMIZED && s == SW_SHOWMAXIMIZED) m.showCmd = SW_SHOWMAXIMIZED;
    return m;
}

WINDOWPLACEMENT GetWindowPlacement(const QWidget* w)
{
    WINDOWPLACEMENT p;
    p.showCmd = w->isMinimized()   ? SW_SHOWMINIMIZED
                : w->isMaximized() ? SW_SHOWMAXIMIZED
                                   : SW_SHOWNORMAL;
    const QRect g = (w->isMinimized() || w->isMaximized()) ? w->normalGeometry() : w->geometry();
    p.rcNormalPosition = RECT::fromQRect(g.isValid() ? g : w->geometry());
    return p;
}

void SetWindowPlacement(QWidget* w, const WINDOWPLACEMENT& p)
{
    const QRect r = p.rcNormalPosition.toQRect();
    if (r.isValid()) {
        const QSize size = r.size().expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
        w->resize(size);
        w->move(r.topLeft());
    }
    switch (p.showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case 7: // SW_SHOWMINNOACTIVE
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        break;
    case SW_SHOWMAXIMIZED:
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    default:
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}

RECT VirtualScreenRect()
{
    QRect v;
    for (const QScreen* s : QGuiApplication::screens())
        v |= s->geometry();
    return RECT::fromQRect(v);
}
