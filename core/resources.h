#pragma once
// Pictures are compiled in as ":/img/<id>.png" (with "@2x" variants for high-density
// screens); the numbers are the program's resource numbers.
#include "core/rawpictures.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

inline QString bitmapPath(int id)
{
    return QStringLiteral(":/img/%1.png").arg(id);
}

// A compiled-in PNG picture, as Qt's own PNG reader gives it (see readPngImage). Buttons ask at
// every paint: a picture is decoded once and then found in the pixmap cache, as QPixmap's own
// loading would. `ratio` is the picture's device pixel ratio.
inline QPixmap readPngPicture(const QString& path, qreal ratio = 1.0)
{
    const QString key = QStringLiteral("tavrel:") + path;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm)) return pm;
    // The small pictures were decoded when the program was built.
    QImage image = builtInPicture(path);
    if (image.isNull()) image = readPngImage(path);
    pm = QPixmap::fromImage(image);
    if (pm.isNull()) return pm;
    pm.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, pm);
    return pm;
}

// A null pixmap when the id names no picture. At a density above 1 the doubled picture, of
// the same size in logical pixels.
inline QPixmap loadBitmap(int id, qreal devicePixelRatio)
{
    if (devicePixelRatio > 1.0) {
        const QPixmap pm = readPngPicture(QStringLiteral(":/img/%1@2x.png").arg(id), 2.0);
        if (!pm.isNull()) return pm;
    }
    return readPngPicture(bitmapPath(id));
}
// The picture for the densest screen.
inline QPixmap loadBitmap(int id)
{
    return loadBitmap(id, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}
