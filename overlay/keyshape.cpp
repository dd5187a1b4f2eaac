#include "overlay/keyshape.h"

#include "modes/modepanel.h"
#include "overlay/compositorwatch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

QRegion windowShape(const QRect& windowRect, const ModePanel* panel, QPoint panelPos)
{
    QRegion shape(windowRect);
    if (panel) {
        const QRegion holes = panel->keyRegion().intersected(QRect(QPoint(0, 0), panel->size()));
        shape -= holes.translated(panelPos);
    }
    return shape;
}

KeyShape::KeyShape(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

void KeyShape::addPanel(ModePanel* panel)
{
    m_panels.emplace_back(panel);
    panel->installEventFilter(this);
    // Direct: the shape must change before the panel's new pixels are shown.
    connect(panel, &ModePanel::keyRegionChanged, this, &KeyShape::refresh, Qt::DirectConnection);
}

void KeyShape::refresh()
{
    const ModePanel* visible = nullptr;
    for (const auto& p : m_panels)
        if (p && !p->isHidden()) {
            visible = p;
            break;
        }
    const QRegion shape = windowShape(m_window->rect(), visible,
                                      visible ? visible->mapTo(m_window, QPoint(0, 0)) : QPoint());
    // A Wayland compositor takes the shape as the input region only and does not cut the
    // picture to it: the window is translucent there and its key pixels are painted with
    // alpha 0, so the shape goes to the platform window and never clips Qt's own painting.
    const bool inputOnly = m_window->testAttribute(Qt::WA_TranslucentBackground);
    const QRegion current = inputOnly ? m_shape : m_window->mask();
    if (current == shape) return;
    const QRegion old = current.isEmpty() ? QRegion(m_window->rect()) : current;
    m_shape = shape;
    if (inputOnly) {
        if (QWindow* w = m_window->windowHandle()) {
            if (!m_inputShapeOnly || !setInputShape(w, shape)) w->setMask(shape);
        }
        m_window->update(shape.xored(old));
        return;
    }
    m_window->setMask(shape);
    // Pixels that were holes and are now opaque must be painted afresh: whatever the paint
    // under way is clipped to, they may not be in it.
    const QRegion uncovered = shape - old;
    if (!uncovered.isEmpty()) m_window->update(uncovered);
}

void KeyShape::reset()
{
    m_shape = QRegion();
    m_inputShapeOnly = false;
    // A window manager that frames the window copies its input shape when told of a change
    // only: one given before it took the new window is given again once the window shows.
    if (QWindow* w = m_window->windowHandle()) w->installEventFilter(this);
    refresh();
}

void KeyShape::setInputShapeOnly(bool on)
{
    if (on == m_inputShapeOnly) return;
    m_inputShapeOnly = on;
    if (!m_window->testAttribute(Qt::WA_TranslucentBackground)) return;
    QWindow* w = m_window->windowHandle();
    if (!w) return;
    if (on) {
        // The whole picture shows (the see-through pixels by their alpha), the shape only
        // takes the mouse.
        if (setInputShape(w, m_shape, m_shape.isEmpty()))
            w->setMask(QRegion());
        else
            m_inputShapeOnly = false;
    } else {
        // Cut out again: without a compositing manager alpha means nothing.
        w->setMask(m_shape);
        setInputShape(w, QRegion(), true);
    }
    m_window->update();
}

bool KeyShape::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && watched == m_window->windowHandle()) {
        if (m_inputShapeOnly && !m_shape.isEmpty())
            setInputShape(static_cast<QWindow*>(watched), m_shape);
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent: // also while the window itself is hidden
    case QEvent::HideToParent:
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == m_window && event->type() == QEvent::Move) break; // shape is relative
        refresh();
        break;
    default:
        break;
    }
    return false;
}
