#pragma once
// Image-only push button whose picture follows the mouse: normal, hot while the pointer is
// over it, pressed while the left button is down, and owner-controlled disabled and latched
// pictures. Images are resource numbers, -1 meaning none. Reached with the keyboard, it shows
// its hot picture while it has the focus, and Space, Enter or Return press it.
#include <QAbstractButton>

class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    // The picture a paint shows now (-1: the button is painted white).
    int imageToDraw() const;

    int m_currentImage = -1;
    int m_normalImage = -1;
    int m_pressedImage = -1;
    int m_hotImage = -1;
    int m_disabledImage = -1;
    int m_latchedImage = -1;
    bool m_latched = false;
    bool m_hover = false;

    QSize sizeHint() const override { return QSize(21, 21); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pointerAt(const QPoint& p);
};
