#include "modes/keypainter.h"

#include "modes/gradient.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <memory>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
constexpr quint32 kKeyPixel = toPixel(KEY_COLOUR);
// Fills of at least this many pixels go through QPainter.
constexpr long long kLargeFill = 64 * 1024;

bool isKey(COLORREF c)
{
    return toPixel(c) == kKeyPixel;
}

// A colour whose blends with another colour could round to the key colour. Text edges are
// blended between the text and its box; two colours both at least this far from the key
// colour in some channel never blend into it.
bool nearKey(COLORREF c)
{
    const int d =
        std::max({std::abs(GetRValue(c) - 255), GetGValue(c), std::abs(GetBValue(c) - 255)});
    return d < 16;
}
} // namespace

void fillPixels(quint32* dst, qsizetype n, quint32 pixel)
{
    // The C library's wide-character fill is a tuned 32-bit fill: several times faster than a
    // plain loop on long rows. A short row (a narrow strip's) is cheaper in place.
    static_assert(sizeof(wchar_t) == sizeof(quint32));
    if (n >= 32) {
        std::wmemset(reinterpret_cast<wchar_t*>(dst), wchar_t(pixel), std::size_t(n));
        return;
    }
#ifdef __SSE2__
    // Four pixels a store; the last store may overlap the one before.
    if (n >= 4) {
        const __m128i four = _mm_set1_epi32(int(pixel));
        for (qsizetype i = 0; i + 4 < n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), four);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4), four);
        return;
    }
#endif
    for (qsizetype i = 0; i < n; ++i)
        dst[i] = pixel;
}

SceneItem SceneItem::fill(const QRect& r, COLORREF c)
{
    SceneItem it;
    it.kind = Fill;
    it.rect = r.isValid() ? r : QRect();
    it.colour = c;
    it.area = it.rect;
    return it;
}

SceneItem SceneItem::poly(const QPolygon& p, COLORREF c)
{
    SceneItem it;
    it.kind = Polygon;
    it.polygon = p;
    it.colour = c;
    // The outline pen reaches one pixel past the vertices at most.
    it.area = p.boundingRect().adjusted(-1, -1, 1, 1);
    return it;
}

SceneItem SceneItem::text(const QString& words, const QFont& font, QPoint topLeft, QRect clip,
                          COLORREF fg, COLORREF bg)
{
    SceneItem it;
    it.kind = Text;
    it.words = words;
    it.font = font;
    it.colour = fg;
    it.colour2 = bg;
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

SceneItem SceneItem::gradient(const RECT& r, COLORREF start, COLORREF end, bool vertical)
{
    SceneItem it;
    it.kind = Gradient;
    it.grect = r;
    it.colour = start;
    it.colour2 = end;
    it.vertical = vertical;
    it.area = CGradient::PaintedArea(r).toQRect();
    return it;
}

QRegion SceneItem::cover() const
{
    switch (kind) {
    case Fill:
    case Gradient:
        return area;
    case Text:
        return rect;
    case Polygon:
        break;
    }
    return {};
}

bool operator==(const SceneItem& a, const SceneItem& b)
{
    if (a.kind != b.kind || a.area != b.area) return false;
    switch (a.kind) {
    case SceneItem::Fill:
        return a.rect == b.rect && toPixel(a.colour) == toPixel(b.colour);
    case SceneItem::Polygon:
        return a.polygon == b.polygon && toPixel(a.colour) == toPixel(b.colour);
    case SceneItem::Text:
        return a.rect == b.rect && a.words == b.words && a.font == b.font &&
               a.baseline == b.baseline && a.clip == b.clip &&
               toPixel(a.colour) == toPixel(b.colour) && toPixel(a.colour2) == toPixel(b.colour2);
    case SceneItem::Gradient:
        return a.grect == b.grect && a.vertical == b.vertical &&
               toPixel(a.colour) == toPixel(b.colour) && toPixel(a.colour2) == toPixel(b.colour2);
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
        if (a.kind == SceneItem::Fill && b.kind == SceneItem::Fill &&
            toPixel(a.colour) == toPixel(b.colour)) {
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

void KeyCanvas::resize(QSize size)
{
    if (size == m_image.size()) return;
    m_image = QImage(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_key = QRegion();
}

void KeyCanvas::fillRegion(const QRegion& where, COLORREF c)
{
    const quint32 pixel = toPixel(c);
    std::unique_ptr<QPainter> painter;
    uchar* bits = nullptr;
    qsizetype stride = 0;
    for (const QRect& r : where) {
        if ((long long)r.width() * r.height() >= kLargeFill) {
            // Qt's own rectangle fill streams large areas faster than a plain loop.
            if (!painter) {
                painter = std::make_unique<QPainter>(&m_image);
                painter->setCompositionMode(QPainter::CompositionMode_Source);
            }
            painter->fillRect(r, QColor::fromRgb(pixel));
            continue;
        }
        // One detach for the whole region, not one per row: rows of narrow strips are many.
        if (!bits) {
            bits = m_image.bits();
            stride = m_image.bytesPerLine();
        }
        uchar* row = bits + qsizetype(r.top()) * stride;
        for (int y = r.top(); y <= r.bottom(); ++y, row += stride)
            fillPixels(reinterpret_cast<quint32*>(row) + r.left(), r.width(), pixel);
    }
    painter.reset();
    if (pixel == kKeyPixel)
        m_key |= where;
    else
        m_key -= where;
}

void KeyCanvas::rescan(const QRect& r0)
{
    const QRect r = r0 & m_image.rect();
    if (r.isEmpty()) return;
    m_key -= r;
    m_key |= scanKeyRegion(m_image, r);
}

void KeyCanvas::paint(const Scene& scene, const QRegion& damage0)
{
    const QRegion damage = damage0 & m_image.rect();
    if (damage.isEmpty()) return;

    // Where each item shows: its own pixels within the damage, less what later opaque items
    // cover.
    std::vector<QRegion> shows(scene.size());
    QRegion open = damage;
    for (std::size_t i = scene.size(); i-- > 0 && !open.isEmpty();) {
        shows[i] = open & scene[i].bounds();
        const QRegion c = scene[i].cover();
        if (!c.isEmpty()) open -= c;
    }
    // Nothing of the scene there: plain white.
    if (!open.isEmpty()) fillRegion(open, RGB(255, 255, 255));

    for (std::size_t i = 0; i < scene.size(); ++i) {
        const SceneItem& it = scene[i];
        const QRegion& where = shows[i];
        if (where.isEmpty()) continue;
        switch (it.kind) {
        case SceneItem::Fill:
            fillRegion(where, it.colour);
            break;
        case SceneItem::Gradient: {
            const CGradient g;
            const bool key =
                it.vertical ? g.FillVertical(m_image, it.grect, it.colour, it.colour2, where)
                            : g.FillHorizontal(m_image, it.grect, it.colour, it.colour2, where);
            if (key)
                rescan(where.boundingRect());
            else
                m_key -= where;
            break;
        }
        case SceneItem::Polygon: {
            {
                QPainter p(&m_image);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setClipRegion(where);
                p.setPen(QPen(toQColor(it.colour), 0));
                p.setBrush(toQColor(it.colour));
                p.drawPolygon(it.polygon);
            }
            rescan(where.boundingRect());
            break;
        }
        case SceneItem::Text: {
            const QRegion box = where & it.rect;
            fillRegion(box, it.colour2);
            {
                QPainter p(&m_image);
                p.setClipRegion(where);
                p.setFont(it.font);
                p.setPen(toQColor(it.colour));
                p.drawText(it.baseline, it.words);
            }
            if (isKey(it.colour2) || nearKey(it.colour) || nearKey(it.colour2)) {
                rescan(where.boundingRect());
            } else {
                // The box is text over a plain ground, neither near the key colour: no key
                // pixel there. Glyph edges past the box are looked at.
                for (const QRect& r : where - it.rect)
                    rescan(r);
            }
            break;
        }
        }
    }
}
