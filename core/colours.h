#pragma once
// The colours every layer agrees on. Colours are QColor values inside the program; a raw
// QRgb appears only where image pixels are compared or written.
#include <QColor>

// Whatever is painted in the key colour, pure magenta, is see-through and click-through.
inline constexpr QColor kKeyColour(255, 0, 255);
// The key colour as an opaque pixel of a 32-bit image.
inline constexpr QRgb kKeyPixel = qRgb(255, 0, 255);

// "Automatique": a colour setting may name no colour at all, which means "the default
// colour". It is an invalid QColor(), so that no real colour can be taken for it. The panels
// paint it black; a colour button shows its own face instead.
inline constexpr QColor kAutomaticColour{};
inline bool isAutomatic(const QColor& colour)
{
    return !colour.isValid();
}

// A colour as the settings hold it: automatic stays automatic, any other colour becomes its
// opaque red, green and blue (an alpha has no meaning for a setting).
inline QColor opaqueColour(const QColor& colour)
{
    return isAutomatic(colour) ? kAutomaticColour : QColor::fromRgb(colour.rgb());
}

// Whether two colours of the settings are the same: both automatic, or the same red, green
// and blue.
inline bool sameColour(const QColor& a, const QColor& b)
{
    return isAutomatic(a) == isAutomatic(b) && (isAutomatic(a) || a.rgb() == b.rgb());
}

// The opaque pixel a panel paints for a colour: automatic is painted black.
inline QRgb paintedPixel(const QColor& colour)
{
    return isAutomatic(colour) ? qRgb(0, 0, 0) : colour.rgb();
}
