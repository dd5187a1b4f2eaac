#include "modes/keypainter.h"

#include "core/geometry.h"
#include "modes/gradientpainter.h"
#include "modes/pixelfill.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace
{
bool isKey(QRgb c)
{
    return c == kKeyPixel;
}

// A colour whose blends with another colour could round to the key colour. Text edges are
// blended between the text and its box; two colours both at least this far from the key
// colour in some channel never blend into it.
bool nearKey(QRgb c)
{
    const int d = std::max({std::abs(qRed(c) - 255), qGreen(c), std::abs(qBlue(c) - 255)});
    return d < 16;
}
} // namespace

SceneItem SceneItem::fill(const QRect& r, const QColor& c, int alpha)
{
    SceneItem it;
    it.kind = Kind::Fill;
    it.rect = geometry::paintable(r);
    it.colour = paintedPixel(c);
    it.alpha = std::clamp(alpha, 0, 255);
    it.area = it.rect;
    return it;
}

namespace
{
// The pixels an aliased polygon with a one-pixel outline paints, from a picture of its own
// so that no clip or device edge changes them. Arrowheads come back at every repaint in the
// same shapes: the last few are kept, at their own origin.
QRegion polygonPixels(const QPolygon& polygon)
{
    const QRect box = polygon.boundingRect().adjusted(-2, -2, 2, 2);
    const QPolygon local = polygon.translated(-box.topLeft());
    static thread_local std::vector<std::pair<QPolygon, QRegion>> recent;
    for (const auto& [p, r] : recent)
        if (p == local) return r.translated(box.topLeft());
    QImage picture(box.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter p(&picture);
        p.setPen(QPen(kKeyColour, 0));
        p.setBrush(kKeyColour);
        p.drawPolygon(local);
    }
    const QRegion shape = scanKeyRegion(picture, picture.rect());
    if (recent.size() >= 16) recent.erase(recent.begin());
    recent.emplace_back(local, shape);
    return shape.translated(box.topLeft());
}
} // namespace

SceneItem SceneItem::poly(const QPolygon& p, const QColor& c)
{
    SceneItem it;
    it.kind = Kind::Polygon;
    it.polygon = p;
    it.colour = paintedPixel(c);
    it.shape = polygonPixels(p);
    it.area = it.shape.boundingRect();
    return it;
}

SceneItem SceneItem::text(const QString& words, const QFont& font, QPoint topLeft, QRect clip,
                          const QColor& fg, const QColor& bg)
{
    SceneItem it;
    it.kind = Kind::Text;
    it.words = words;
    it.font = font;
    it.colour = paintedPixel(fg);
    it.colour2 = paintedPixel(bg);
    it.clip = clip;
    const QFontMetrics fm(font);
    QRect box(topLeft, QSize(fm.horizontalAdvance(words), fm.height()));
    it.baseline = topLeft + QPoint(0, fm.ascent());
    // Glyphs may overhang their advance box (bold, italic bearings).
    QRect ink = fm.boundingRect(words).translated(it.baseline).adjusted(-2, -2, 2, 2);
    if (clip.isValid()) {
        box &= clip;
        ink &= clip;
    }
    it.rect = box;
    it.area = box | ink;
    return it;
}

SceneItem SceneItem::gradient(const QRect& r, const QColor& start, const QColor& end, bool vertical)
{
    SceneItem it;
    it.kind = Kind::Gradient;
    it.grect = r;
    it.colour = paintedPixel(start);
    it.colour2 = paintedPixel(end);
    it.vertical = vertical;
    it.area = GradientPainter::paintedArea(r);
    return it;
}

QRegion SceneItem::cover() const
{
    switch (kind) {
    case Kind::Fill:
    case Kind::Gradient:
        return area;
    case Kind::Text:
        return rect;
    case Kind::Polygon:
        return shape;
    }
    return {};
}

bool operator==(const SceneItem& a, const SceneItem& b)
{
    if (a.kind != b.kind || a.area != b.area) return false;
    switch (a.kind) {
    case SceneItem::Kind::Fill:
        return a.rect == b.rect && a.colour == b.colour && a.alpha == b.alpha;
    case SceneItem::Kind::Polygon:
        return a.polygon == b.polygon && a.colour == b.colour;
    case SceneItem::Kind::Text:
        return a.rect == b.rect && a.words == b.words && a.font == b.font &&
               a.baseline == b.baseline && a.clip == b.clip && a.colour == b.colour &&
               a.colour2 == b.colour2;
    case SceneItem::Kind::Gradient:
        return a.grect == b.grect && a.vertical == b.vertical && a.colour == b.colour &&
               a.colour2 == b.colour2;
    }
    return false;
}

QRegion sceneDamage(const Scene& before, const Scene& after, const QRect& all)
{
    if (before.size() != after.size()) return all;
    QRegion damage;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const SceneItem& a = before[i];
        const SceneItem& b = after[i];
        if (a == b) continue;
        if (a.kind == SceneItem::Kind::Fill && b.kind == SceneItem::Kind::Fill &&
            a.colour == b.colour && a.alpha == b.alpha) {
            // Same colour: only pixels that entered or left the rectangle can change.
            damage |= QRegion(a.rect & all).xored(QRegion(b.rect & all));
        } else {
            damage |= QRegion(a.area & all).united(b.area & all);
        }
    }
    return damage & all;
}

QRegion scanKeyRegion(const QImage& image, const QRect& r0)
{
    const QRect r = r0 & image.rect();
    if (r.isEmpty()) return {};
    std::vector<QRect> out;
    std::vector<int> prev, cur;
    std::size_t bandStart = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
        cur.clear();
        for (int x = r.left(); x <= r.right();) {
            if ((line[x] | 0xFF000000u) != kKeyPixel) {
                ++x;
                continue;
            }
            const int from = x;
            while (x <= r.right() && (line[x] | 0xFF000000u) == kKeyPixel)
                ++x;
            cur.push_back(from);
            cur.push_back(x);
        }
        if (y > r.top() && cur == prev) {
            // Same runs as the row above: the band grows.
            for (std::size_t k = bandStart; k < out.size(); ++k)
                out[k].setBottom(y);
            continue;
        }
        bandStart = out.size();
        for (std::size_t k = 0; k < cur.size(); k += 2)
            out.emplace_back(QPoint(cur[k], y), QPoint(cur[k + 1] - 1, y));
        prev.swap(cur);
    }
    QRegion region;
    if (!out.empty()) region.setRects(out.data(), int(out.size()));
    return region;
}

namespace
{
// Where each item of `scene` shows within `damage`: its own pixels there, less what later
// opaque items cover. `open` gets what no item covers, which is plain white.
std::vector<QRegion> visibleParts(const Scene& scene, const QRegion& damage, QRegion& open)
{
    std::vector<QRegion> shows(scene.size());
    open = damage;
    for (std::size_t i = scene.size(); i-- > 0 && !open.isEmpty();) {
        shows[i] = open & scene[i].bounds();
        const QRegion c = scene[i].cover();
        if (!c.isEmpty()) open -= c;
    }
    return shows;
}

// The picture being painted: raw rows for fills, a painter in scene coordinates for the rest.
class Target
{
public:
    Target(QImage& image, QPoint origin, QPainter* shared)
        : m_image(image), m_origin(origin), m_shared(shared)
    {
    }
    ~Target()
    {
        if (m_shared && m_saved) m_shared->restore();
    }

    QPainter& painter()
    {
        if (m_shared) {
            if (!m_saved) m_shared->save();
            m_saved = true;
            return *m_shared;
        }
        if (!m_own) {
            m_own = std::make_unique<QPainter>(&m_image);
            m_own->translate(-m_origin);
        }
        return *m_own;
    }

    // The pixel a fill writes: with its alpha where the picture has an alpha channel.
    QRgb pixelOf(QRgb colour, int alpha) const
    {
        if (alpha >= 255) return colour;
        switch (m_image.format()) {
        case QImage::Format_ARGB32_Premultiplied:
            return qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha));
        case QImage::Format_ARGB32:
            return qRgba(qRed(colour), qGreen(colour), qBlue(colour), alpha);
        default:
            return colour;
        }
    }

    void fill(const QRegion& where, QRgb pixel)
    {
        for (const QRect& r : where) {
            // One detach for the whole picture, not one per row: rows of narrow strips are
            // many.
            if (!m_bits) {
                m_bits = m_image.bits();
                m_stride = m_image.bytesPerLine();
            }
            uchar* row = m_bits + qsizetype(r.top() - m_origin.y()) * m_stride;
            const int left = r.left() - m_origin.x();
            for (int y = r.top(); y <= r.bottom(); ++y, row += m_stride)
                fillPixels(reinterpret_cast<quint32*>(row) + left, r.width(), pixel);
        }
    }

private:
    QImage& m_image;
    QPoint m_origin;
    QPainter* m_shared;
    std::unique_ptr<QPainter> m_own;
    bool m_saved = false;
    uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
};

// The hints of a painter freshly opened on an image, whatever the shared painter had.
void plainPainter(QPainter& p, const QRegion& clip)
{
    p.setRenderHints(p.renderHints(), false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setOpacity(1.0);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setClipRegion(clip);
}
} // namespace

void paintScene(QImage& target, QPoint origin, const Scene& scene, const QRegion& damage0,
                QPainter* painter)
{
    const QRegion damage = damage0 & target.rect().translated(origin);
    if (damage.isEmpty()) return;
    QRegion open;
    const std::vector<QRegion> shows = visibleParts(scene, damage, open);
    Target t(target, origin, painter);
    if (!open.isEmpty()) t.fill(open, qRgb(255, 255, 255));

    for (std::size_t i = 0; i < scene.size(); ++i) {
        const SceneItem& it = scene[i];
        const QRegion& where = shows[i];
        if (where.isEmpty()) continue;
        switch (it.kind) {
        case SceneItem::Kind::Fill:
            t.fill(where, t.pixelOf(it.colour, it.alpha));
            break;
        case SceneItem::Kind::Gradient:
            GradientPainter().fill(target, origin, it.grect, QColor::fromRgb(it.colour),
                                   QColor::fromRgb(it.colour2), where, it.vertical);
            break;
        case SceneItem::Kind::Polygon:
            t.fill(where & it.shape, it.colour);
            break;
        case SceneItem::Kind::Text: {
            t.fill(where & it.rect, it.colour2);
            QPainter& p = t.painter();
            plainPainter(p, where);
            p.setFont(it.font);
            p.setPen(QColor::fromRgb(it.colour));
            p.drawText(it.baseline, it.words);
            break;
        }
        }
    }
}

void updateKeyRegion(QRegion& key, const Scene& scene, const QRegion& damage0, const QRect& bounds)
{
    const QRegion damage = damage0 & bounds;
    if (damage.isEmpty()) return;
    QRegion open;
    const std::vector<QRegion> shows = visibleParts(scene, damage, open);
    key -= open;
    // Pixels painted in one known colour.
    const auto paintedIn = [&key](const QRegion& r, QRgb c) {
        if (isKey(c))
            key |= r;
        else
            key -= r;
    };
    // Rectangles only a painting can tell, one for each item that needs it.
    std::vector<QRect> look;
    for (std::size_t i = 0; i < scene.size(); ++i) {
        const SceneItem& it = scene[i];
        const QRegion& where = shows[i];
        if (where.isEmpty()) continue;
        switch (it.kind) {
        case SceneItem::Kind::Fill:
            paintedIn(where, it.colour);
            break;
        case SceneItem::Kind::Gradient:
            if (GradientPainter::hasKey(it.grect, QColor::fromRgb(it.colour),
                                        QColor::fromRgb(it.colour2), where, it.vertical))
                look.push_back(where.boundingRect());
            else
                key -= where;
            break;
        case SceneItem::Kind::Polygon:
            paintedIn(where & it.shape, it.colour);
            break;
        case SceneItem::Kind::Text: {
            paintedIn(where & it.rect, it.colour2);
            // Words over a plain ground, neither near the key colour, have no key pixel in
            // their box: only glyph edges past it can blend with what lies below.
            const bool blends = isKey(it.colour2) || nearKey(it.colour) || nearKey(it.colour2);
            if (blends || !(where - it.rect).isEmpty()) look.push_back(where.boundingRect());
            break;
        }
        }
    }
    for (const QRect& r : look) {
        QImage part(r.size(), QImage::Format_RGB32);
        paintScene(part, r.topLeft(), scene, r);
        key -= r;
        key |= scanKeyRegion(part, part.rect()).translated(r.topLeft());
    }
}
