#pragma once
// Framed push button with a small picture at its left and its caption beside it; its
// background lights up while the pointer is over it. Clicks are the ordinary clicked().
#include "widgets/pressbutton.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>

class HelpButton : public PressButton
{
    Q_OBJECT
public:
    static constexpr QColor kHoverBack{0xFF, 0xE6, 0x9B};
    static constexpr QColor kFrameColour{0x00, 0x00, 0x32};
    static constexpr QColor kCaptionColour{0x00, 0x00, 0x63};
    // The picture both pictures are made from.
    static constexpr char kQuestionMark[] = "question-mark";

    explicit HelpButton(QWidget* parent = nullptr);

    // Builds the normal and hot pictures (30 x 30) from the question-mark picture.
    void preparePictures();

    // The column at the left that the picture is centred in, the caption starting after it,
    // and the side the picture is placed by.
    int pictureColumn() const { return m_pictureColumn; }
    void setPictureColumn(int width) { m_pictureColumn = width; }
    int pictureSize() const { return m_pictureSize; }
    void setPictureSize(int side) { m_pictureSize = side; }
    // The picture at rest and while the pointer is over the button.
    const QPixmap& normalPicture() const { return m_normalPicture; }
    const QPixmap& hotPicture() const { return m_hotPicture; }
    // The pointer is over the button; the left button went down on it and the press goes on.
    bool isHovered() const { return m_hover; }
    bool isPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void pointerAt(const QPoint& p);

    int m_pictureSize = 30;
    int m_pictureColumn = 5;
    QFont m_captionFont;
    QColor m_normalBack{0xFF, 0xFF, 0xFF};
    QColor m_pressedBack{0xFF, 0xFF, 0xFF};
    QPixmap m_normalPicture;
    QPixmap m_hotPicture;
    bool m_picturesDense = false; // the pictures were made for a density above 1
    bool m_hover = false;
    bool m_pressed = false;
};

// `source` with every pure white pixel replaced by `colour`.
QImage mapWhite(const QImage& source, const QColor& colour);
