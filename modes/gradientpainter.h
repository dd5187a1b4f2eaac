#pragma once
// Linear colour gradients painted as a row of one-pixel strips: left to right
// (fillHorizontal) or top to bottom (fillVertical). The outermost row and column of the
// rectangle stay unpainted; callers that want no margin pass a rectangle 2 pixels larger.
#include <QColor>
#include <QRect>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>

class GradientPainter
{
public:
    virtual ~GradientPainter() = default;

    // Colour of strip i (0 = the first) of a gradient `extent` pixels across, which has
    // extent - 2 strips. Each channel is trunc(end x g) + trunc(start x f) with
    // f = 1 - i / (extent - 3) and g = 1 - f. With extent 3 the single strip has the start
    // colour (the ratio is undefined there). Automatic counts as black.
    static QColor stripColour(long long i, long long extent, const QColor& start,
                              const QColor& end);

    // Pixels the fills paint for rectangle r (empty when r is 2 pixels or less across), within
    // the paintable range.
    static QRect paintedArea(const QRect& r);

    // Paint into `image`, only within `clip` when one is given. The strip colours are those
    // of stripColour; one row (or column) of colours is worked out once and copied.
    // Returns true when a painted pixel may have the key colour.
    bool fillHorizontal(QImage& image, const QRect& r, const QColor& start,
                        const QColor& end) const;
    bool fillHorizontal(QImage& image, const QRect& r, const QColor& start, const QColor& end,
                        const QRegion& clip) const;
    bool fillVertical(QImage& image, const QRect& r, const QColor& start, const QColor& end) const;
    bool fillVertical(QImage& image, const QRect& r, const QColor& start, const QColor& end,
                      const QRegion& clip) const;
    // The same with `r` and `clip` in coordinates whose point p is the image's pixel
    // p - origin.
    bool fill(QImage& image, QPoint origin, const QRect& r, const QColor& start, const QColor& end,
              const QRegion& clip, bool vertical) const;

    // Whether a fill of `r` within `clip` (same coordinates as r) would paint a key-colour
    // pixel, without painting.
    static bool hasKey(const QRect& r, const QColor& start, const QColor& end, const QRegion& clip,
                       bool vertical);

private:
    static bool paint(QImage& image, QPoint origin, const QRect& r, const QColor& start,
                      const QColor& end, const QRegion* clip, bool vertical);
};
