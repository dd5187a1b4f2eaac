/*
 * Turns the panel's size into gradient bands and aligned words, and lists them as scene items over
 * a ground in the key colour. bands() and cells() use the same quarter split, so that the words
 * lie on the bands. buildScene() takes both, places each word with wordOrigin() and the label
 * font's metrics, and ends with the axes of the base class. The order of the items is the order of
 * painting.
 */
#include "modes/timelinepanel.h"

#include "core/geometry.h"

#include <QCoreApplication>
#include <QFontMetrics>

namespace timeline
{
namespace
{
QRect r(qint64 l, qint64 t, qint64 rt, qint64 b)
{
    return geometry::fromEdges(l, t, rt, b);
}
} // namespace

std::array<Band, 4> bands(bool vertical, int W, int H)
{
    // The far bands start at h - h / 4, not 3 * h / 4, so that both sides are equally deep: for H
    // = 402 each takes 100 and the strip between keeps 202. The blue half runs 2 pixels past w / 2
    // and the white-to-red half, painted later, covers that overlap.
    const long long w = W, h = H;
    if (!vertical)
        return {Band{r(-2, -2, w / 2 + 2, h / 4), BLUE, WHITE},
                Band{r(-2, h - h / 4, w / 2 + 2, h + 2), BLUE, WHITE},
                Band{r(w / 2, -2, w + 2, h / 4), WHITE, RED},
                Band{r(w / 2, h - h / 4, w + 2, h + 2), WHITE, RED}};
    return {Band{r(-2, -2, w / 4 + 2, h / 2 + 2), BLUE, WHITE},
            Band{r(w - w / 4, -2, w + 2, h / 2 + 2), BLUE, WHITE},
            Band{r(-2, h / 2, w / 4 + 2, h + 2), WHITE, RED},
            Band{r(w - w / 4, h / 2, w + 2, h + 2), WHITE, RED}};
}

std::array<Cell, 6> cells(bool vertical, int W, int H)
{
    // 64 bits, because 4 * w no longer fits an int once w passes 536870911.
    const long long w = W, h = H;
    if (!vertical) {
        // Columns of 4, 3 and 4 elevenths; the last one runs to w and takes up the rounding. For W
        // = 800, c1 = 290 and c2 = 290 + 218 = 508, which leaves 292.
        const long long c1 = 4 * w / 11, c2 = c1 + 3 * w / 11;
        const long long top = h / 4, bottom = h - h / 4;
        const Qt::Alignment v = Qt::AlignVCenter;
        // The two spaces are part of the word and so of its measured width: they hold the outer
        // words off the panel's edge, and stay out of the translated text.
        return {Cell{r(0, 0, c1, top),
                     QStringLiteral("  ") + QCoreApplication::translate("TimelinePanel", "Avant"),
                     Qt::AlignLeft | v},
                Cell{r(0, bottom, c1, h),
                     QStringLiteral("  ") + QCoreApplication::translate("TimelinePanel", "Passé"),
                     Qt::AlignLeft | v},
                Cell{r(c1, 0, c2, top), QCoreApplication::translate("TimelinePanel", "Maintenant"),
                     Qt::AlignHCenter | v},
                Cell{r(c1, bottom, c2, h), QCoreApplication::translate("TimelinePanel", "Présent"),
                     Qt::AlignHCenter | v},
                Cell{r(c2, 0, w, top),
                     QCoreApplication::translate("TimelinePanel", "Après") + QStringLiteral("  "),
                     Qt::AlignRight | v},
                Cell{r(c2, bottom, w, h),
                     QCoreApplication::translate("TimelinePanel", "Futur") + QStringLiteral("  "),
                     Qt::AlignRight | v}};
    }
    // The same 4, 3, 4 split, now down the height; centred words need no spaces.
    const long long r1 = 4 * h / 11, r2 = r1 + 3 * h / 11;
    const long long left = w / 4, right = w - w / 4;
    const Qt::Alignment f = Qt::AlignCenter;
    return {Cell{r(0, 0, left, r1), QCoreApplication::translate("TimelinePanel", "Avant"), f},
            Cell{r(right, 0, w, r1), QCoreApplication::translate("TimelinePanel", "Passé"), f},
            Cell{r(0, r1, left, r2), QCoreApplication::translate("TimelinePanel", "Maintenant"), f},
            Cell{r(right, r1, w, r2), QCoreApplication::translate("TimelinePanel", "Présent"), f},
            Cell{r(0, r2, left, h), QCoreApplication::translate("TimelinePanel", "Après"), f},
            Cell{r(right, r2, w, h), QCoreApplication::translate("TimelinePanel", "Futur"), f}};
}

QPoint wordOrigin(const QRect& cell, Qt::Alignment align, int cx, int cy)
{
    // A word wider than its cell starts before it: centred, a width of 100 and a cx of 140 give
    // left - 20. Qt::AlignCenter holds both centre flags, so it takes both centring branches.
    qint64 x = cell.left();
    if (align & Qt::AlignRight)
        x = geometry::rightEdge(cell) - cx;
    else if (align & Qt::AlignHCenter)
        x = cell.left() + (geometry::width(cell) - cx) / 2;
    qint64 y = cell.top();
    if (align & Qt::AlignVCenter) y = cell.top() + (geometry::height(cell) - cy) / 2;
    return QPoint(geometry::saturate(x), geometry::saturate(y));
}
} // namespace timeline

TimelinePanel::TimelinePanel(Settings& settings, QWidget* parent) : ModePanel(settings, parent) {}

void TimelinePanel::buildScene(Scene& scene, const Look& look)
{
    // Any other axis kind, or none told yet, gives the horizontal layout.
    const bool vertical = m_axisKind == AxisKind::TimeVertical;
    const int W = width(), H = height();
    // Must come first: what the later items leave uncovered is the see-through part.
    scene.push_back(SceneItem::fill(rect(), kKeyColour));
    for (const timeline::Band& b : timeline::bands(vertical, W, H))
        scene.push_back(SceneItem::gradient(b.rect, b.start, b.end, vertical));
    const QFont& font = labelFont();
    const QFontMetrics fm(font);
    for (const timeline::Cell& c : timeline::cells(vertical, W, H)) {
        const QRect cell = geometry::paintable(c.cell);
        if (cell.isEmpty()) continue;
        // Aligned in the full cell, not in its paintable part, so that limiting the cell does not
        // shift the word.
        const QPoint at =
            timeline::wordOrigin(c.cell, c.align, fm.horizontalAdvance(c.word), fm.height());
        scene.push_back(
            SceneItem::text(c.word, font, at, cell, look.labelColour, look.labelBackground));
    }
    drawAxes(scene, rect(), look);
}
