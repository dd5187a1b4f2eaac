/*
 * Paints a push button as a colour swatch with a drop-down arrow and runs the palette that a click
 * opens. openPalette() creates the pop-up and connects its signals; its end, accepted or
 * cancelled, comes back through popupEnded(), which stores the colour before it tells the
 * listeners. m_popupOpen links the two halves: it keeps the arrow drawn as pushed from the opening
 * to the end.
 */
#include "options/colourbutton.h"

#include "core/geometry.h"
#include "options/colourpalette.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <qdrawutil.h>

int brightness(const QColor& colour)
{
    // The strongest channel as a percentage, cut to a whole number: pure blue counts as 100, and a
    // strongest channel of 128 gives 50.
    const QRgb rgb = paintedPixel(colour);
    const int v = std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)});
    if (v == 0) return 0;
    return int(double(v) / 255.0 * 100.0);
}

QRect colourButtonArrowBox(int width, int height)
{
    // The box starts at width - edge - arrow, exactly where the swatch of colourButtonSwatch()
    // ends; change the two functions together.
    const int right = width - kColourButtonEdge;
    return QRect(right - kColourButtonArrow, kColourButtonEdge, kColourButtonArrow,
                 height - 2 * kColourButtonEdge);
}

QRect colourButtonSwatch(int width, int height)
{
    // A button smaller than its margins gives a negative size here, which is why paintEvent()
    // passes the result through geometry::paintable().
    return QRect(kColourButtonEdge, kColourButtonEdge,
                 width - 2 * kColourButtonEdge - kColourButtonArrow,
                 height - 2 * kColourButtonEdge);
}

ColourButton::ColourButton(const QString& caption, QWidget* parent)
    : QPushButton(caption, parent), m_defaultText(tr("Automatique")),
      m_customText(tr("Autres couleurs...")),
      m_colour(opaqueColour(QApplication::palette().color(QPalette::Button))),
      m_captionColour(opaqueColour(QApplication::palette().color(QPalette::ButtonText)))
{
    setMinimumSize(kColourButtonMinWidth, kColourButtonMinHeight);
    // Inside a dialog a focused push button would become the default one and take Return
    // from the dialog's OK; Return is OK's, Space opens the palette.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &ColourButton::openPalette);
}

void ColourButton::setColour(const QColor& colour)
{
    // Emits nothing, so a colour set by the program is not mistaken for a user's choice.
    m_colour = opaqueColour(colour);
    if (isVisible()) repaint();
}

void ColourButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    // The button is already up again when clicked() arrives, so isDown() alone would not keep the
    // arrow pushed while the palette is open.
    const bool selected = isDown() || m_popupOpen;

    // Drop-down arrow: a small raised button, pushed while the pop-up is open.
    const QRect arrow = geometry::paintable(colourButtonArrowBox(width(), height()));
    qDrawWinButton(&p, arrow, pal, selected, &pal.brush(QPalette::Button));
    {
        const QPoint c = arrow.center() + (selected ? QPoint(1, 1) : QPoint(0, 0));
        const QPoint tri[3] = {c + QPoint(-3, -1), c + QPoint(3, -1), c + QPoint(0, 2)};
        p.setPen(Qt::NoPen);
        p.setBrush(pal.color(QPalette::ButtonText));
        p.drawPolygon(tri, 3);
        p.setBrush(Qt::NoBrush);
    }

    // No fill brush: only the sunken border is drawn, and the arrow painted before it stays.
    qDrawWinPanel(&p, rect(), pal, true, nullptr);

    const QRect s = geometry::paintable(colourButtonSwatch(width(), height()));
    p.fillRect(s, isAutomatic(m_colour) ? pal.color(QPalette::Button) : m_colour);

    if (!text().isEmpty()) {
        // White on dark colours: a strongest channel of 178 gives 69 and a white caption, 179
        // gives 70 and the caption's own colour, or black if that is automatic.
        const QColor captionColour = brightness(m_colour) < 70      ? QColor(255, 255, 255)
                                     : isAutomatic(m_captionColour) ? QColor(0, 0, 0)
                                                                    : m_captionColour;
        p.setPen(captionColour);
        p.setFont(font());
        p.drawText(s, Qt::AlignCenter | Qt::TextSingleLine, text());
    }

    if (hasFocus()) {
        // A dotted rectangle one pixel inside the swatch, every other pixel inverted, so that
        // it shows on any colour and the swatch keeps its exact colour everywhere else.
        const QRect ring = s.adjusted(1, 1, -1, -1);
        if (!ring.isEmpty()) {
            QPolygon dots;
            const auto dot = [&](int x, int y) {
                // Parity is counted from the ring's corner, so the pattern does not depend on
                // where the ring lies.
                if ((x - ring.left() + y - ring.top()) % 2 == 0) dots << QPoint(x, y);
            };
            for (int x = ring.left(); x <= ring.right(); ++x) {
                dot(x, ring.top());
                // A ring one pixel high or wide must not list its dots twice: a second inversion
                // would undo the first. The side loop below leaves out the corners for the same
                // reason.
                if (ring.bottom() != ring.top()) dot(x, ring.bottom());
            }
            for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
                dot(ring.left(), y);
                if (ring.right() != ring.left()) dot(ring.right(), y);
            }
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.setRenderHint(QPainter::Antialiasing, false);
            // White under exclusive-or flips all the colour bits.
            p.setPen(QPen(Qt::white, 1));
            p.drawPoints(dots);
        }
    }
}

void ColourButton::openPalette()
{
    m_popupOpen = true;
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    auto* popup = new ColourPalette(QPoint(topLeft.x(), topLeft.y() + height()), m_colour, this,
                                    m_defaultText, m_customText);
    if (!popup->isCreated()) {
        // Nothing on screen could end the pop-up: stay idle and tell nobody it opened.
        delete popup;
        m_popupOpen = false;
        update();
        return;
    }
    m_popup = popup;
    // Tracked colours are only passed on; m_colour keeps the old value until the pop-up ends.
    connect(popup, &ColourPalette::colourTracked, this, &ColourButton::colourTracked);
    connect(popup, &ColourPalette::colourChosen, this,
            [this](const QColor& colour) { popupEnded(true, colour); });
    connect(popup, &ColourPalette::choiceCancelled, this,
            [this](const QColor& colour) { popupEnded(false, colour); });
    update();
    emit popupOpened(m_colour);
}

void ColourButton::popupEnded(bool accepted, const QColor& colour)
{
    // State first, signals after: a slot that reads the button finds the new colour and a closed
    // pop-up. popupClosed() comes before the verdict, and a cancelled colour is stored just like
    // an accepted one.
    m_popupOpen = false;
    setColour(colour);
    update();
    emit popupClosed(colour);
    if (accepted)
        emit colourAccepted(colour);
    else
        emit colourCancelled(colour);
}
