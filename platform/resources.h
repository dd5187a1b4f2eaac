#pragma once
// Pictures are compiled in as ":/img/<id>.png" (with "@2x" variants for high-density
// screens); the numbers are the program's resource numbers.
#include <QGuiApplication>
#include <QPixmap>
#include <QString>

inline QString BitmapPath(int id) { return QStringLiteral(":/img/%1.png").arg(id); }
// A null pixmap when the id names no picture. The format is named: guessing it would load
// every image format plugin at start. On a high-density screen the doubled picture,
// of the same size in logical pixels.
inline QPixmap LoadBitmap(int id)
{
    if (qGuiApp && qGuiApp->devicePixelRatio() > 1.0) {
        QPixmap pm(QStringLiteral(":/img/%1@2x.png").arg(id), "PNG");
        if (!pm.isNull()) {
            pm.setDevicePixelRatio(2.0);
            return pm;
        }
    }
    return QPixmap(BitmapPath(id), "PNG");
}
