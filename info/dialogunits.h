#pragma once
// Dialog layouts are given in dialog units: a quarter of the font's average character width
// horizontally, an eighth of its height vertically.
#include <QFont>
#include <QFontMetrics>
#include <QRect>

struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};

inline DialogBaseUnits BaseUnitsOf(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits u;
    u.x = qMax(1, (width / 26 + 1) / 2);
    u.y = qMax(1, fm.height());
    return u;
}

inline int DuToPixelsX(int du, DialogBaseUnits u)
{
    return du * u.x / 4;
}
inline int DuToPixelsY(int du, DialogBaseUnits u)
{
    return du * u.y / 8;
}
inline QRect DuRect(int x, int y, int w, int h, DialogBaseUnits u)
{
    return QRect(DuToPixelsX(x, u), DuToPixelsY(y, u), DuToPixelsX(w, u), DuToPixelsY(h, u));
}
