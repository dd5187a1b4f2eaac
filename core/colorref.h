#pragma once
// Colours travel as 0x00BBGGRR values (red in the lowest byte) through settings and logic;
// they become QColor only at the painting edge.
#include <QColor>
#include <cstdint>

using COLORREF = std::uint32_t;

// "Automatique": a legal colour value that means "the default colour" and round-trips unchanged.
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;
// Whatever is painted in this colour is see-through and click-through.
constexpr COLORREF KEY_COLOUR = 0x00FF00FFu;

constexpr COLORREF RGB(int r, int g, int b)
{
    return COLORREF(std::uint8_t(r)) | (COLORREF(std::uint8_t(g)) << 8) |
           (COLORREF(std::uint8_t(b)) << 16);
}
constexpr int GetRValue(COLORREF c)
{
    return int(c & 0xFFu);
}
constexpr int GetGValue(COLORREF c)
{
    return int((c >> 8) & 0xFFu);
}
constexpr int GetBValue(COLORREF c)
{
    return int((c >> 16) & 0xFFu);
}

// The high byte is ignored when painting, as the platform does.
inline QColor toQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF fromQColor(const QColor& q)
{
    return RGB(q.red(), q.green(), q.blue());
}
// The 32-bit pixel value of a COLORREF in a QImage::Format_RGB32 / ARGB32 image.
constexpr std::uint32_t toPixel(COLORREF c)
{
    return 0xFF000000u | (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) |
           std::uint32_t(GetBValue(c));
}
