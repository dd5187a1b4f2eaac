#include "widgets/helpbutton.h"

#include "core/resources.h"

#include <QMouseEvent>
#include <QPainter>

QImage mapWhite(const QImage& source, const QColor& colour)
{
    QImage out = source.convertToFormat(QImage::Format_RGB32);
    const QRgb to = colour.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF) line[x] = to;
    }
    return out;
}

HelpButton::HelpButton(QWidget* parent) : PressButton(parent)
{
    // Moves without a button held drive the hover look.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_captionFont.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    m_captionFont.setStyleHint(QFont::SansSerif);
    m_captionFont.setPixelSize(17);
    m_captionFont.setWeight(QFont::Normal);
}

void HelpButton::preparePictures()
{
    // The pictures are always 30 x 30; m_pictureSize only places them. Made at the density
    // of the monitor the button is on, and made again when it goes to one of another.
    m_picturesDense = devicePixelRatioF() > 1.0;
    const QImage source = loadPicture(QLatin1String(kQuestionMark), devicePixelRatioF()).toImage();
    if (source.isNull()) {
        m_hotPicture = m_normalPicture = QPixmap();
        return;
    }
    // Kept at the picture's own density, so a doubled picture stays sharp.
    const qreal dpr = source.devicePixelRatio();
    const int side = qRound(30 * dpr);
    const auto build = [&](const QColor& back) {
        QPixmap pm = QPixmap::fromImage(
            mapWhite(source, back)
                .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        pm.setDevicePixelRatio(dpr);
        return pm;
    };
    m_hotPicture = build(kHoverBack);
    m_normalPicture = build(m_normalBack);
}

void HelpButton::paintEvent(QPaintEvent*)
{
    // A disabled button paints nothing at all, not even its frame.
    if (!isEnabled()) return;
    if (!m_normalPicture.isNull() && m_picturesDense != (devicePixelRatioF() > 1.0))
        preparePictures();
    QPainter p(this);
    const QColor back = !m_hover ? m_normalBack : (m_pressed ? m_pressedBack : kHoverBack);
    const QPixmap& picture = m_hover ? m_hotPicture : m_normalPicture;
    const QRect r = rect();

    p.fillRect(r, back);
    p.setPen(QPen(kFrameColour, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));

    if (!picture.isNull())
        p.drawPixmap((m_pictureColumn - m_pictureSize) / 2, (r.height() - m_pictureSize) / 2,
                     picture);

    // Measured with the widget's own font, before the caption font takes over.
    const int textHeight = fontMetrics().height();
    QRect t = r;
    t.setTop((r.height() - textHeight - 3) / 2);
    t.setLeft(r.left() + m_pictureColumn);
    p.setFont(m_captionFont);
    p.setPen(kCaptionColour);
    p.drawText(t, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text());
}

void HelpButton::pointerAt(const QPoint& pos)
{
    const bool wasHover = m_hover;
    if (rect().contains(pos)) {
        m_hover = true;
    } else {
        m_hover = false;
        m_pressed = false;
    }
    if (m_hover != wasHover) repaint();
}

void HelpButton::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    if (!endPressOnLeaving(e)) QAbstractButton::mouseMoveEvent(e);
    pointerAt(p);
}

void HelpButton::leaveEvent(QEvent* e)
{
    QAbstractButton::leaveEvent(e);
    pointerAt(QPoint(-1, -1));
}

void HelpButton::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) m_pressed = true;
    QAbstractButton::mousePressEvent(e);
    update();
}

void HelpButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        // The press ends; the hover look comes back at the next move.
        m_pressed = false;
        m_hover = false;
    }
    QAbstractButton::mouseReleaseEvent(e);
    update();
}
