#pragma once
// Image-only push button whose picture follows the mouse: normal, hot while the pointer is
// over it, pressed while the left button is down, and owner-controlled disabled and latched
// pictures. Pictures are named as core/resources.h names them, empty meaning none. Reached with the
// keyboard, it shows its hot picture while it has the focus, and Space, Enter or Return press it.
#include "widgets/pressbutton.h"

#include <QString>

class PictureButton : public PressButton
{
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    // The button's pictures, by name.
    struct Pictures {
        QString normal = {};
        QString pressed = {};
        QString hot = {};
        QString latched = {};
        QString disabled = {};
    };
    // Gives the button its pictures; it shows the normal one.
    void setPictures(const Pictures& pictures);
    const Pictures& pictures() const { return m_pictures; }
    // A latched button shows its latched picture whatever the pointer does.
    void setLatched(bool latched);
    bool isLatched() const { return m_latched; }

    // The picture the pointer and the keyboard select now: normal, hot or pressed.
    QString currentPicture() const { return m_currentImage; }
    bool isHovered() const { return m_hover; }
    // The picture a paint shows now (empty: the button is painted white).
    QString imageToDraw() const;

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

    Pictures m_pictures;
    QString m_currentImage;
    bool m_latched = false;
    bool m_hover = false;
};
