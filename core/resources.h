#pragma once
// Pictures are compiled in as ":/img/<name>.png" (with "@2x" variants for high-density
// screens), named for what they show ("quit", "quit-pressed", "mode-strip"...).
#include "core/rawpictures.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

inline QString picturePath(const QString& name)
{
    return QStringLiteral(":/img/%1.png").arg(name);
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

// A null pixmap when the name is empty or names no picture. At a density above 1 the doubled
// picture, of the same size in logical pixels.
inline QPixmap loadPicture(const QString& name, qreal devicePixelRatio)
{
    if (name.isEmpty()) return QPixmap();
    if (devicePixelRatio > 1.0) {
        const QPixmap pm = readPngPicture(QStringLiteral(":/img/%1@2x.png").arg(name), 2.0);
        if (!pm.isNull()) return pm;
    }
    return readPngPicture(picturePath(name));
}
// The picture for the densest screen.
inline QPixmap loadPicture(const QString& name)
{
    return loadPicture(name, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}
