/*
 * Reads a widget's state together with its unminimised, unmaximised rectangle, and gives both
 * back, the rectangle before the state.
 */
#include "widgets/windowplacement.h"

#include <QWidget>
#include <algorithm>

WindowPlacement windowPlacement(const QWidget* w)
{
    WindowPlacement p;
    // Minimised is tested first, so a window that is both minimised and maximised reads as
    // minimised.
    p.state = w->isMinimized()   ? WindowPlacement::State::Minimised
              : w->isMaximized() ? WindowPlacement::State::Maximised
                                 : WindowPlacement::State::Normal;
    const QRect g = (w->isMinimized() || w->isMaximized()) ? w->normalGeometry() : w->geometry();
    p.normalGeometry = g.isValid() ? g : w->geometry();
    return p;
}

void applyPlacement(QWidget* w, const WindowPlacement& p)
{
    const QRect& r = p.normalGeometry;
    // An invalid rectangle leaves size and position alone; the state is still applied.
    if (r.isValid()) {
        // Measured in 64 bits: the rectangle may be any the caller has.
        const qint64 width = qint64(r.right()) - r.left() + 1;
        const qint64 height = qint64(r.bottom()) - r.top() + 1;
        // The upper limit is applied last, so the result fits an int: with limits 200 and 800,
        // 1000 becomes 800 and 50 becomes 200.
        const auto held = [](qint64 length, int least, int most) {
            return int(std::min<qint64>(std::max<qint64>(length, least), most));
        };
        w->resize(held(width, w->minimumWidth(), w->maximumWidth()),
                  held(height, w->minimumHeight(), w->maximumHeight()));
        w->move(r.topLeft());
    }
    switch (p.state) {
    case WindowPlacement::State::Minimised:
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        break;
    case WindowPlacement::State::Maximised:
        // The minimised flag has to go, or the window would stay minimised.
        w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        break;
    case WindowPlacement::State::Normal:
        w->setWindowState(w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        break;
    }
}
