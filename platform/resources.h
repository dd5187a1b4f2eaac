#pragma once
// Pictures are compiled in as ":/img/<id>.png" (with "@2x" variants for high-density
// screens); the numbers are the program's resource numbers.
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QString>

inline QString BitmapPath(int id) { return QStringLiteral(":/img/%1.png").arg(id); }

// A compiled-in PNG picture, read by Qt's own PNG reader. Reading by content, or even by a
// named format with detection left on, asks every image format plugin first, loading each.
inline QPixmap ReadPngPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// A null pixmap when the id names no picture. On a high-density screen the doubled picture,
// of the same size in logical pixels.
inline QPixmap LoadBitmap(int id)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        QPixmap pm = ReadPngPicture(QStringLiteral(":/img/%1@2x.png").arg(id));
        if (!pm.isNull()) {
            pm.setDevicePixelRatio(2.0);
            return pm;
        }
    }
    return ReadPngPicture(BitmapPath(id));
}
