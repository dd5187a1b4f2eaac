/*
 * Cuts one picture into cells and keeps each as its own pixmap, so drawing is a bounds check and a
 * list lookup. A load empties the list first, so a failed one leaves no cells of the previous
 * picture.
 */
#include "widgets/imagestrip.h"

#include "core/resources.h"

#include <QBitmap>
#include <QPainter>

bool ImageStrip::load(const QString& name, int cellWidth, const QColor& maskColour)
{
    m_images.clear();
    const QPixmap strip = loadPicture(name);
    if (strip.isNull() || cellWidth <= 0) return false;
    // Work in device pixels so that a high-density variant is cut at the same places.
    const qreal dpr = strip.devicePixelRatio();
    const int cell = qRound(cellWidth * dpr);
    // Whole cells only: at density 1, a strip 50 wide with cells of 20 gives 2, and the last 10
    // columns are dropped.
    const int count = strip.width() / cell;
    if (count < 1) return false;
    const QImage all = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    // rgb() carries full alpha, hence the pixel's alpha is forced to full before the comparison.
    const QRgb key = maskColour.rgb();
    for (int i = 0; i < count; ++i) {
        QImage img = all.copy(i * cell, 0, cell, all.height());
        // Exact matches only: a near-magenta pixel is a real colour.
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] | 0xFF000000u) == key) line[x] = 0;
        }
        QPixmap pm = QPixmap::fromImage(img);
        pm.setDevicePixelRatio(dpr);
        m_images.push_back(pm);
    }
    return true;
}

QPixmap ImageStrip::image(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images[index] : QPixmap();
}

void ImageStrip::draw(QPainter& painter, int index, QPoint topLeft) const
{
    if (index >= 0 && index < m_images.size()) painter.drawPixmap(topLeft, m_images[index]);
}
