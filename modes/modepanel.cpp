#include "modes/modepanel.h"

#include "core/fontfit.h"
#include "core/geometry.h"
#include "modes/axes.h"

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

QFont labelFontFor(const QString& face, int size)
{
    const int px = std::clamp(size, kLabelFontMinPx, kLabelFontMaxPx);
    QFont f(face.left(31));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    // Grey-level edges only: colour fringes could blend into the key colour.
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    // The setting is the character cell's height, not the em size.
    return fitFontToCell(f, px);
}

ModePanel::ModePanel(Settings& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_look(settings.look())
{
    m_markerWidth = settings.markerWidth();
    connect(&settings, &Settings::lookChanged, this, [this](const Look& look) {
        m_look = look;
        // The font and the picture follow after whatever changed the look has finished, as a
        // posted notice would.
        QMetaObject::invokeMethod(this, &ModePanel::applyLook, Qt::QueuedConnection);
    });
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

ModePanel::~ModePanel() = default;

void ModePanel::createLabelFont()
{
    m_labelFont = std::make_unique<QFont>(labelFontFor(m_look.labelFace, m_look.labelSize));
}

const QFont& ModePanel::labelFont() const
{
    if (!m_labelFont) const_cast<ModePanel*>(this)->createLabelFont();
    return *m_labelFont;
}

const QRegion& ModePanel::keyRegion() const
{
    // A hidden panel gets its resize event only when shown; the scene follows the size as
    // soon as someone asks.
    if (m_sceneSize != size()) const_cast<ModePanel*>(this)->render(true, false, false);
    return m_keyRegion;
}

const QImage& ModePanel::backingImage() const
{
    if (m_sceneSize != size()) const_cast<ModePanel*>(this)->render(true, false, false);
    if (m_pictureStale || m_picture.size() != size()) {
        m_picture = QImage(size(), pictureFormat());
        paintScene(m_picture, QPoint(0, 0), m_scene, m_picture.rect());
        m_pictureStale = false;
    }
    return m_picture;
}

QImage::Format ModePanel::pictureFormat() const
{
    // A translucent fill needs an alpha channel to show; an opaque picture keeps the plain one.
    const bool translucent = std::any_of(m_scene.begin(), m_scene.end(), [](const SceneItem& it) {
        return it.kind == SceneItem::Kind::Fill && it.alpha < 255;
    });
    return translucent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

void ModePanel::redraw(bool whole)
{
    // Nothing to keep up to date: the scene is made whole when next asked for.
    if (m_released && isHidden()) return;
    render(whole, true, true);
}

void ModePanel::render(bool whole, bool toScreen, bool notify)
{
    const bool resized = m_sceneSize != size();
    if (resized) {
        m_released = false;
        m_sceneSize = size();
        m_scene.clear();
        whole = true;
        sizeFollowed();
    }
    Scene next;
    next.reserve(m_scene.size() + 8);
    buildScene(next, m_look);
    const QRect all(QPoint(0, 0), size());
    const QRegion damage = whole ? QRegion(all) : sceneDamage(m_scene, next, all);
    m_scene.swap(next);
    if (damage.isEmpty()) return;
    m_pictureStale = true;
    QRegion key = resized ? QRegion() : m_keyRegion;
    updateKeyRegion(key, m_scene, damage, all);
    if (key != m_keyRegion) {
        m_keyRegion = key;
        if (notify) emit keyRegionChanged();
    }
    if (toScreen && isVisible()) repaint(damage);
}

void ModePanel::buildScene(Scene& scene, const Look& look)
{
    scene.push_back(SceneItem::fill(rect(), QColor(255, 255, 255)));
    drawAxes(scene, rect(), look);
}

void ModePanel::drawAxes(Scene& scene, const QRect& area, const Look& look) const
{
    const int W = geometry::saturate(geometry::width(area)),
              H = geometry::saturate(geometry::height(area));
    const axes::Shapes s = axes::shapes(m_axisKind.value_or(AxisKind::None), W, H);
    // Each arrow: its shaft, then its head; ticks after.
    std::size_t head = 0;
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        scene.push_back(SceneItem::fill(s.lines[i], look.axisColour));
        if (head < s.heads.size() && i == head) {
            const auto& h = s.heads[head++];
            scene.push_back(SceneItem::poly(QPolygon({h[0], h[1], h[2]}), look.axisColour));
        }
    }
    const axes::Words w = axes::words(m_axisKind.value_or(AxisKind::None), m_modeGroup);
    const QFont& font = labelFont();
    const QFontMetrics fm(font);
    auto label = [&](const QString& word, axes::End end) {
        if (word.isEmpty()) return;
        const QPoint at =
            axes::labelOrigin(end, W, H, m_markerWidth, fm.horizontalAdvance(word), fm.height());
        scene.push_back(
            SceneItem::text(word, font, at, QRect(), look.labelColour, look.labelBackground));
    };
    label(w.right, axes::End::Right);
    label(w.left, axes::End::Left);
    label(w.top, axes::End::Top);
    label(w.bottom, axes::End::Bottom);
}

void ModePanel::setAxisKind(AxisKind kind)
{
    m_axisKind = kind;
    redraw(true);
}

void ModePanel::applyLook()
{
    createLabelFont();
    redraw(true);
}

void ModePanel::paintEvent(QPaintEvent* e)
{
    if (m_sceneSize != size()) render(true, false, false);
    const QRegion region = e->region() & rect();
    QPainter p(this);
    // The window's buffer is painted in place when it is a plain image that the painter only
    // shifts: a picture of the panel's own, copied in, would double the pixels written.
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    auto* buffer =
        device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const QTransform t = p.deviceTransform();
    const bool inPlace =
        buffer && buffer->isDetached() && buffer->devicePixelRatio() == 1.0 &&
        t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
        t.dy() == std::floor(t.dy()) &&
        (buffer->format() == QImage::Format_RGB32 || buffer->format() == QImage::Format_ARGB32 ||
         buffer->format() == QImage::Format_ARGB32_Premultiplied);
    if (inPlace) {
        paintScene(*buffer, QPoint(-int(t.dx()), -int(t.dy())), m_scene, region, &p);
    } else {
        // High-density screens and other buffers: the region is painted apart, then drawn
        // rectangle by rectangle, each its own clip (under the whole region as clip, Qt blends
        // row by row through its thread pool).
        const QRect box = region.boundingRect();
        const QImage::Format format = pictureFormat();
        QImage part(box.size(), format);
        paintScene(part, box.topLeft(), m_scene, region);
        // Translucent pixels replace what the buffer held instead of blending into it.
        if (format != QImage::Format_RGB32) p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region) {
            p.setClipRect(r);
            p.drawImage(r.topLeft(), part, r.translated(-box.topLeft()));
        }
        p.setClipping(false);
    }
    // In a translucent window (Wayland) the key colour is not keyed by the platform: those
    // pixels are painted with alpha 0 instead.
    if (window()->testAttribute(Qt::WA_TranslucentBackground)) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : region.intersected(m_keyRegion))
            p.fillRect(r, Qt::transparent);
    }
}

void ModePanel::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Only the panel on show needs its scene: a panel hidden in its own right, not with its
    // window, gives it back and makes it whole when asked again.
    if (isHidden() && !size().isEmpty()) {
        m_scene.clear();
        m_sceneSize = QSize(-1, -1);
        m_picture = QImage();
        m_released = true;
    }
}

void ModePanel::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Qt repaints a resized widget by itself.
    render(true, false, true);
}
