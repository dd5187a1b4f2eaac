#pragma once
// Colour button: a push button painted as a colour swatch with its caption kept readable on
// it and a drop-down arrow; a click opens the palette pop-up. The pop-up's outcome comes
// back through the pop-up's signals, which the button passes on as its own.
#include "core/colours.h"

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QRect>

#include "options/colourpalette.h"

// 0 to 100 from the largest of the colour's red, green and blue, truncated; automatic counts
// as black. Captions on swatches below 70 are drawn white.
int brightness(const QColor& colour);

// Edge and arrow metrics of the button (96 dpi): edge width, and the arrow box side, the
// largest of the scroll-bar thumb size and five edges.
constexpr int kColourButtonEdge = 2;
constexpr int kColourButtonArrow = 17;
// Smallest button that still holds its arrow box and edges.
constexpr int kColourButtonMinWidth = 2 * (kColourButtonArrow + kColourButtonEdge);
constexpr int kColourButtonMinHeight = kColourButtonArrow + 2 * kColourButtonEdge;

// Where the arrow and the swatch go in a button of the given size (client coordinates).
QRect colourButtonArrowBox(int width, int height);
QRect colourButtonSwatch(int width, int height);

class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourButton(const QString& caption = QString(), QWidget* parent = nullptr);

    // The colour shown, opaque, or automatic (the swatch then shows the button's face).
    QColor colour() const { return m_colour; }
    // Stores the colour (see opaqueColour()) and repaints at once when shown.
    void setColour(const QColor& colour);

    bool isPopupOpen() const { return m_popupOpen; }
    ColourPalette* popup() const { return m_popup; }

signals:
    // The palette opened on the button's colour; the pointer or the arrow keys went over a
    // colour; the palette closed with the button's colour now. Then, after a close, whether
    // a colour was chosen or the choice was cancelled.
    void popupOpened(const QColor& colour);
    void colourTracked(const QColor& colour);
    void popupClosed(const QColor& colour);
    void colourAccepted(const QColor& colour);
    void colourCancelled(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void openPalette();
    void popupEnded(bool accepted, const QColor& colour);

    // The palette's captions for its automatic and its more-colours boxes.
    QString m_defaultText;
    QString m_customText;
    QColor m_colour;
    QColor m_captionColour;
    bool m_popupOpen = false;
    QPointer<ColourPalette> m_popup;
};
