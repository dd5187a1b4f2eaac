/*
 * Works out the width of the marker band and where the band, frame, interior and buttons lie, then
 * hands them to the scene as coloured rectangles. The functions in bands are pure arithmetic; the
 * panel keeps the marker width, the two percentages and the lock. A button press changes the width
 * and then records it as percentages, and a resize while locked goes the other way, from
 * percentages to width.
 */
#include "modes/axespanel.h"

#include "core/geometry.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace bands
{

// The two tests run one after the other, so both can take 5 off: m = 100 in 200 x 150 gives 105,
// which passes 91 and falls to 100, which passes 66 and falls to 95.
int plus(int m, int w, int h)
{
    long long v = (long long)m + 5;
    if (v > ((long long)w - 17) / 2) v -= 5;
    if (v > ((long long)h - 17) / 2) v -= 5;
    return geometry::saturate(v);
}

// 35 gives 32, not 30, and a width already below 32 is raised to it.
int minus(int m)
{
    return geometry::saturate(std::max<qint64>(qint64(m) - 5, 32));
}

std::optional<Proportions> proportions(int m, int w, int h)
{
    if (w <= 0 || h <= 0) return std::nullopt;
    return Proportions{m * 100.0 / w, m * 100.0 / h};
}

// Each side proposes a width, truncated on its own, and the smaller wins. With 48 recorded at 480
// x 325 (10 % and about 14.77 %), a 600 x 400 client proposes 60 and 59, so the result is 59.
int lockedWidth(int m, const Proportions& p, int cx, int cy)
{
    if (cx <= 0 || cy <= 0) return m;
    const double a = std::trunc(cx * p.widthPercent / 100.0);
    const double b = std::trunc(cy * p.heightPercent / 100.0);
    const double v = std::min(a, b);
    // NaN would pass through the clamp, and converting it, or a value outside int's range, to int
    // is undefined.
    if (std::isnan(v)) return m;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

std::array<QPoint, 3> buttonPositions(int w, int h)
{
    const int top = geometry::saturate(qint64(h) - kStripHeight);
    return {QPoint(0, top), QPoint(geometry::saturate(qint64(w) - 21), top),
            QPoint(geometry::saturate(qint64(w) / 2 - 10), top)};
}

Layout layout(int w, int h, int m, int t)
{
    const auto r = geometry::fromEdges;
    const long long W = w, B = (long long)h - kStripHeight, M = m;
    Layout L;
    L.area = r(0, 0, W, B);
    L.strip = r(0, B, W, h);
    // The interior starts past both band and frame: M = 40 and t = 4 put it 44 pixels in from each
    // edge of the area.
    const long long s = (long long)t + M;
    const QRect in = r(s, s, W - s, B - s);
    L.inner = in.isEmpty() ? QRect() : in;
    // The halves meet at W / 2, so an odd width leaves no gap, and the side pieces span only M to
    // B - M because the top and bottom pieces already cover the corners.
    L.band = {r(W / 2, 0, W, M), r(W / 2, B - M, W, B), r(W - M, M, W, B - M),
              r(0, 0, W / 2, M), r(0, B - M, W / 2, B), r(0, M, M, B - M)};
    return L;
}

} // namespace bands

AxesPanel::AxesPanel(Settings& settings, QWidget* parent)
    : ModePanel(settings, parent), m_widerButton(this), m_narrowerButton(this), m_lockButton(this)
{
    auto images = [](PictureButton& b, const QString& name, bool latches) {
        // Plain, pressed, hot and latched pictures, in that order; the last name is empty for a
        // button that does not latch.
        b.setPictures({name, name + QStringLiteral("-pressed"), name + QStringLiteral("-hot"),
                       latches ? name + QStringLiteral("-latched") : QString()});
        b.resize(21, 21);
    };
    m_widerButton.setText(QStringLiteral("+"));
    m_narrowerButton.setText(QStringLiteral("-"));
    m_lockButton.setText(tr("Verrou"));
    m_widerButton.setAccessibleDescription(tr("Élargit la bande du repère"));
    m_narrowerButton.setAccessibleDescription(tr("Rétrécit la bande du repère"));
    m_lockButton.setAccessibleDescription(
        tr("Garde la bande dans les proportions de la fenêtre quand sa taille change"));
    // "+" wears the minus pictures and "-" the plus ones, as the program has always shown them.
    images(m_widerButton, QStringLiteral("minus"), false);
    images(m_narrowerButton, QStringLiteral("plus"), false);
    images(m_lockButton, QStringLiteral("padlock"), true);
    connect(&m_widerButton, &QAbstractButton::clicked, this, &AxesPanel::widen);
    connect(&m_narrowerButton, &QAbstractButton::clicked, this, &AxesPanel::narrow);
    connect(&m_lockButton, &QAbstractButton::clicked, this, &AxesPanel::toggleLock);

    // The size must be set before the lock is toggled, because the toggle computes the percentages
    // from it.
    resize(bands::kInitialWidth, bands::kInitialHeight);
    // Starts locked, with the proportions of its size at creation.
    toggleLock();
    // A hidden widget gets its resize event only when it is about to be shown, so the buttons are
    // placed explicitly here.
    layoutButtons();
}

void AxesPanel::storeProportions()
{
    if (const auto p = bands::proportions(m_markerWidth, width(), height())) {
        m_widthPercent = p->widthPercent;
        m_heightPercent = p->heightPercent;
    }
}

// The width changes before the percentages are recorded; the other way round, the next locked
// resize would bring back the old width.
void AxesPanel::widen()
{
    m_markerWidth = bands::plus(m_markerWidth, width(), height());
    storeProportions();
    redraw(false);
}

void AxesPanel::narrow()
{
    m_markerWidth = bands::minus(m_markerWidth);
    storeProportions();
    redraw(false);
}

void AxesPanel::toggleLock()
{
    storeProportions();
    m_locked = !m_locked;
    m_lockButton.setLatched(m_locked);
}

void AxesPanel::layoutButtons()
{
    const auto pos = bands::buttonPositions(width(), height());
    m_widerButton.setGeometry(QRect(pos[0], QSize(21, 21)));
    m_narrowerButton.setGeometry(QRect(pos[1], QSize(21, 21)));
    m_lockButton.setGeometry(QRect(pos[2], QSize(21, 21)));
}

// The width is derived from the recorded percentages, which a resize leaves alone, so truncation
// does not build up over a long drag. Resizes before the panel is visible keep the width as it is.
void AxesPanel::resizeEvent(QResizeEvent* e)
{
    layoutButtons();
    if (isVisible() && m_locked)
        m_markerWidth =
            bands::lockedWidth(m_markerWidth, bands::Proportions{m_widthPercent, m_heightPercent},
                               e->size().width(), e->size().height());
    ModePanel::resizeEvent(e);
}

void AxesPanel::saveState()
{
    settings().setMarkerWidth(m_markerWidth);
}

void AxesPanel::buildScene(Scene& scene, const Look& look)
{
    const bands::Layout L = bands::layout(width(), height(), m_markerWidth, look.borderThickness);
    // The strip behind and between the buttons is white, like the main window's strip.
    scene.push_back(SceneItem::fill(L.strip, QColor(255, 255, 255)));
    // The border colour fills the whole area first; the interior and the band then cover it, and
    // what stays visible between them is the frame.
    scene.push_back(SceneItem::fill(L.area, look.borderColour));
    scene.push_back(SceneItem::fill(L.inner, kKeyColour));
    for (const QRect& b : L.band)
        scene.push_back(SceneItem::fill(b, look.maskColour));
    drawAxes(scene, L.area, look);
}
