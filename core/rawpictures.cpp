#include "core/rawpictures.h"

#include <algorithm>

QImage builtInPicture(const QString& path)
{
    const RawPicture* end = kRawPictures + kRawPictureCount;
    const RawPicture* p =
        std::lower_bound(kRawPictures, end, path, [](const RawPicture& r, const QString& key) {
            return QStringView(r.path) < key;
        });
    if (p == end || QStringView(p->path) != path) return QImage();
    // Read-only over the table: whatever paints it gets a copy in its own format.
    QImage image(p->bits, p->width, p->height, p->bytesPerLine, QImage::Format(p->format));
    image.setDevicePixelRatio(p->devicePixelRatio);
    if (p->colourCount > 0)
        image.setColorTable(QList<QRgb>(p->colours, p->colours + p->colourCount));
    return image;
}
