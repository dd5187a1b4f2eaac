#include "widgets/picturebutton.h"

#include "core/resources.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

PictureButton::PictureButton(QWidget* parent) : PressButton(parent)
{
    // Moves without a button held drive the hot picture.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::setPictures(const Pictures& pictures)
{
    m_pictures = pictures;
    m_currentImage = pictures.normal;
    m_hover = false;
    update();
}

void PictureButton::setLatched(bool latched)
{
    m_latched = latched;
    update();
}

QString PictureButton::imageToDraw() const
{
    if (m_currentImage.isEmpty()) return QString();
    if (m_latched) return m_pictures.latched;
    if (!isEnabled() && !m_pictures.disabled.isEmpty()) return m_pictures.disabled;
    return m_currentImage;
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QString image = imageToDraw();
    if (m_currentImage.isEmpty()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    // Drawn opaque at its own size from the top-left corner, never stretched; a name that
    // names no picture draws nothing.
    // At the density of the monitor the button is on.
    const QPixmap pm = loadPicture(image, devicePixelRatioF());
    if (!pm.isNull()) p.drawPixmap(0, 0, pm);
}

void PictureButton::pointerAt(const QPoint& p)
{
    const bool wasHover = m_hover;
    if (rect().contains(p)) {
        if (!m_pictures.hot.isEmpty()) {
            m_currentImage = m_pictures.hot;
            m_hover = true;
        }
    } else {
        m_hover = false;
        m_currentImage = m_pictures.normal;
    }
    if (m_hover != wasHover) repaint();
}

void PictureButton::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    pointerAt(p);
    if (endPressOnLeaving(e)) {
        update();
        return;
    }
    QAbstractButton::mouseMoveEvent(e);
}

void PictureButton::leaveEvent(QEvent* e)
{
    // Leaving is a move outside.
    pointerAt(QPoint(-1, -1));
    QAbstractButton::leaveEvent(e);
}

void PictureButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && !m_pictures.pressed.isEmpty())
        m_currentImage = m_pictures.pressed;
    QAbstractButton::mousePressEvent(e);
    update();
}

void PictureButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        m_currentImage = m_pictures.normal;
        m_hover = false;
    }
    QAbstractButton::mouseReleaseEvent(e);
    update();
}

void PictureButton::focusInEvent(QFocusEvent* e)
{
    // A picture button has no focus frame: the keyboard user sees the hot picture instead.
    const Qt::FocusReason r = e->reason();
    if ((r == Qt::TabFocusReason || r == Qt::BacktabFocusReason) && !m_pictures.hot.isEmpty()) {
        m_currentImage = m_pictures.hot;
        update();
    }
    QAbstractButton::focusInEvent(e);
}

void PictureButton::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == 0) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void PictureButton::focusOutEvent(QFocusEvent* e)
{
    m_currentImage = m_pictures.normal;
    m_hover = false;
    QAbstractButton::focusOutEvent(e);
    update();
}
