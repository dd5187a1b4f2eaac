#pragma once
// Pictures are compiled in as ":/img/<id>.png" (with "@2x" variants for high-density
// screens); the numbers are the program's resource numbers.
#include <QPixmap>
#include <QString>

inline QString BitmapPath(int id) { return QStringLiteral(":/img/%1.png").arg(id); }
// A null pixmap when the id names no picture.
inline QPixmap LoadBitmap(int id) { return QPixmap(BitmapPath(id)); }
