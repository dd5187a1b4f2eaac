#pragma once
// Rectangles with the right and bottom edges exclusive. Converted to QRect (whose right()
// and bottom() are inclusive) only where painting needs it.
#include <QPoint>
#include <QRect>
#include <algorithm>

struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    friend constexpr bool operator==(const RECT&, const RECT&) = default;

    // Widths and heights of extreme stored rectangles do not fit an int.
    constexpr long long width() const { return (long long)right - left; }
    constexpr long long height() const { return (long long)bottom - top; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(int x, int y) const
    {
        return left <= x && x < right && top <= y && y < bottom;
    }
    bool contains(QPoint p) const { return contains(p.x(), p.y()); }

    // Saturating: extreme values never wrap into undefined behaviour.
    void offset(int dx, int dy)
    {
        left = sat((long long)left + dx);
        right = sat((long long)right + dx);
        top = sat((long long)top + dy);
        bottom = sat((long long)bottom + dy);
    }
    void inflate(int dx, int dy)
    {
        left = sat((long long)left - dx);
        right = sat((long long)right + dx);
        top = sat((long long)top - dy);
        bottom = sat((long long)bottom + dy);
    }

    // An empty QRect for an empty or inverted rectangle; clamped to a sane coordinate range
    // so that painting an absurd stored rectangle stays cheap.
    QRect toQRect() const
    {
        if (isEmpty()) return QRect();
        constexpr int lim = 1 << 24;
        const int l = std::clamp(left, -lim, lim), t = std::clamp(top, -lim, lim);
        const int r = std::clamp(right, -lim, lim), b = std::clamp(bottom, -lim, lim);
        if (r <= l || b <= t) return QRect();
        return QRect(QPoint(l, t), QPoint(r - 1, b - 1));
    }
    static RECT fromQRect(const QRect& q)
    {
        return RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    }

    static constexpr int sat(long long v)
    {
        return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : int(v);
    }
};
