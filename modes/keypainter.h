#pragma once
// Painting of the display-mode panels, whose key-colour pixels are known at every moment
// without looking at the picture, so the main window's shape can follow each repaint exactly
// and cheaply.
//
// A panel describes its picture as a Scene: an ordered list of drawing items, painted in
// order, later items over earlier ones. Repainting compares the new scene with the one on
// screen item by item and repaints only the pixels that can differ; within them each item
// paints only where no later opaque item covers it. The key region is kept up to date the
// same way: fills and polygons add or remove their pixels; words have their bounding
// rectangle painted apart and scanned when their colours could blend into the key colour.
#include "core/colours.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <vector>

class QPainter;

struct SceneItem {
    enum class Kind { Fill, Polygon, Text, Gradient };
    Kind kind = Kind::Fill;
    // Fill: the rectangle. Text: the opaque box (already cut to the cell). Polygon, Gradient:
    // unused.
    QRect rect;
    // The opaque pixels the item paints (see paintedPixel()).
    QRgb colour = 0;  // fill, polygon, text colour; gradient start
    QRgb colour2 = 0; // text box; gradient end
    // Fill: how opaque its pixels are in a picture with an alpha channel (a translucent
    // cover); a picture without one, and the key region, take the colour as it is.
    int alpha = 255;
    QPolygon polygon;
    // Polygon: exactly the pixels it paints, worked out once whatever the clip.
    QRegion shape;
    // Text: the words, the font, the baseline origin and the cell that clips them.
    QString words;
    QFont font;
    QPoint baseline;
    QRect clip;
    // Gradient: the rectangle handed to the gradient painter, and its direction.
    QRect grect;
    bool vertical = false;
    // Every pixel the item may touch, worked out when the item is made.
    QRect area;

    // An empty or inverted rectangle fills nothing; one beyond any picture is cut to the
    // paintable range.
    static SceneItem fill(const QRect& r, const QColor& c, int alpha = 255);
    static SceneItem poly(const QPolygon& p, const QColor& c);
    static SceneItem text(const QString& words, const QFont& font, QPoint topLeft, QRect clip,
                          const QColor& fg, const QColor& bg);
    static SceneItem gradient(const QRect& r, const QColor& start, const QColor& end,
                              bool vertical);

    QRect bounds() const { return area; }
    // Pixels the item fully decides, whatever lies below.
    QRegion cover() const;

    friend bool operator==(const SceneItem& a, const SceneItem& b);
};

using Scene = std::vector<SceneItem>;

// Pixels that can differ between the pictures of two scenes (within `all` when the scenes
// are not comparable item by item).
QRegion sceneDamage(const Scene& before, const Scene& after, const QRect& all);

// Key-colour runs of a part of an image, as a region.
QRegion scanKeyRegion(const QImage& image, const QRect& r);

// Paints the pixels of `scene` within `damage` (scene coordinates) into `target`, the scene's
// point p landing on the target's pixel p - origin. `target` is RGB32 or (A)RGB32, and not
// shared; only in an (A)RGB32 target do translucent fills keep their alpha. Items other than plain
// fills go through `painter` when one is given: it is active on `target` and works in scene
// coordinates (a widget's painter on its backing store, which no second painter may open).
void paintScene(QImage& target, QPoint origin, const Scene& scene, const QRegion& damage,
                QPainter* painter = nullptr);

// Brings `key`, the key-colour pixels of the scene's picture, up to date within `damage`
// after the scene changed there; `bounds` is the picture's rectangle. Fills, gradients and
// polygons are worked out from the pixels they are known to paint; words are painted into a
// small scratch picture and looked at, where their edges could blend into the key colour.
void updateKeyRegion(QRegion& key, const Scene& scene, const QRegion& damage, const QRect& bounds);
