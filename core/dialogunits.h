#pragma once
// Dialog layouts are given in dialog units: a quarter of the dialog font's average character
// width horizontally, an eighth of its height vertically. Each edge is mapped to the nearest
// pixel, halves away from zero, as the platform the layouts were drawn on maps them.
#include <QFont>
#include <QFontMetrics>
#include <QRect>

class DialogUnits
{
public:
    // The base units of a font as it is actually resolved, so that a substituted face gets a
    // layout that fits it.
    static DialogUnits of(const QFont& font);
    constexpr DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    constexpr int x(int du) const { return scaled(du, m_baseX, 4); }
    constexpr int y(int du) const { return scaled(du, m_baseY, 8); }
    // The rectangle at (x, y) of w x h units: its four edges mapped.
    QRect rect(int x, int y, int w, int h) const
    {
        const int left = this->x(x), top = this->y(y);
        return QRect(left, top, this->x(x + w) - left, this->y(y + h) - top);
    }

    constexpr int baseX() const { return m_baseX; }
    constexpr int baseY() const { return m_baseY; }

private:
    static constexpr int scaled(int v, int mul, int div)
    {
        const long long twice = 2LL * v * mul;
        const long long q = (twice >= 0 ? twice + div : twice - div) / (2LL * div);
        return int(q);
    }

    int m_baseX;
    int m_baseY;
};

inline DialogUnits DialogUnits::of(const QFont& font)
{
    const QFontMetrics fm(font);
    const int width = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogUnits(qMax(1, (width / 26 + 1) / 2), qMax(1, fm.height()));
}
