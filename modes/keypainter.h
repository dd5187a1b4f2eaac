#pragma once
// Painting of the display-mode panels into a backing image whose key-colour pixels are known
// at every moment, so the main window's shape can follow each repaint exactly and cheaply.
//
// A panel describes its picture as a Scene: an ordered list of drawing items, painted in
// order, later items over earlier ones. Repainting compares the new scene with the one on
// screen item by item and repaints only the pixels that can differ; within them each item
// paints only where no later opaque item covers it. The key region is kept up to date as the
// items are painted: solid fills add or remove their area, anything else is painted and then
// its bounding rectangle is rescanned.
#include "platform/colorref.h"
#include "platform/rect.h"

#include <QFont>
#include <QImage>
#include <QPolygon>
#include <QRegion>
#include <QString>
#include <vector>

struct SceneItem {
    enum Kind { Fill, Polygon, Text, Gradient };
    Kind kind = Fill;
    // Fill: the rectangle. Text: the opaque box (already cut to the cell). Polygon, Gradient:
    // unused.
    QRect rect;
    COLORREF colour = 0;  // fill, polygon, text colour; gradient start
    COLORREF colour2 = 0; // text box; gradient end
    QPolygon polygon;
    // Text: the words, the font, the baseline origin and the cell that clips them.
    QString words;
    QFont font;
    QPoint baseline;
    QRect clip;
    // Gradient: the rectangle handed to the gradient painter, and its direction.
    RECT grect;
    bool vertical = false;
    // Every pixel the item may touch, worked out when the item is made.
    QRect area;

    static SceneItem fill(const QRect& r, COLORREF c);
    static SceneItem fill(const RECT& r, COLORREF c) { return fill(r.toQRect(), c); }
    static SceneItem poly(const QPolygon& p, COLORREF c);
    static SceneItem text(const QString& words, const QFont& font, QPoint topLeft, QRect clip,
                          COLORREF fg, COLORREF bg);
    static SceneItem gradient(const RECT& r, COLORREF start, COLORREF end, bool vertical);

    QRect bounds() const { return area; }
    // Pixels the item fully decides, whatever lies below.
    QRegion cover() const;

    friend bool operator==(const SceneItem& a, const SceneItem& b);
};

using Scene = std::vector<SceneItem>;

// Pixels that can differ between the pictures of two scenes (within `all` when the scenes
// are not comparable item by item).
QRegion sceneDamage(const Scene& before, const Scene& after, const QRect& all);

// Sets `n` pixels from `dst` on to `pixel`.
void fillPixels(quint32* dst, qsizetype n, quint32 pixel);

// Key-colour runs of a part of an image, as a region.
QRegion scanKeyRegion(const QImage& image, const QRect& r);

// The backing image of a panel and its key region.
class KeyCanvas
{
public:
    void resize(QSize size);
    QSize size() const { return m_image.size(); }
    const QImage& image() const { return m_image; }
    const QRegion& key() const { return m_key; }

    // Paints `scene` within `damage` (cut to the image) and updates the key region there.
    void paint(const Scene& scene, const QRegion& damage);

private:
    void fillRegion(const QRegion& where, COLORREF c);
    void rescan(const QRect& r);

    QImage m_image;
    QRegion m_key;
};
