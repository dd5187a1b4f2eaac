// The three panels rendered offscreen: the pixels that matter, mouse and keys, the private
// messages, and above all that keyRegion() always is exactly the key-colour pixels and that
// partial repaints leave on screen the same picture as a whole one.
#include "app/application.h"
#include "core/geometry.h"
#include "modes/axes.h"
#include "modes/axespanel.h"
#include "modes/keypainter.h"
#include "modes/maskpanel.h"
#include "modes/timelinepanel.h"
#include "testmain.h"

#include <QBackingStore>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <climits>
#include <memory>

namespace
{
QRgb rgb(const QColor& c)
{
    return paintedPixel(c) & 0xFFFFFF;
}
bool isKeyColour(const QColor& c)
{
    return paintedPixel(c) == kKeyPixel;
}
QRgb px(const ModePanel& p, int x, int y)
{
    return p.backingImage().pixel(x, y) & 0xFFFFFF;
}
const QRgb KEY = 0xFF00FF;

// Lets the panels hear of a settings change, which reaches them queued.
void deliverSettingsChange()
{
    QCoreApplication::processEvents();
}

void mouse(QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held)
{
    QMouseEvent e(t, QPointF(p), w->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
void press(QWidget* w, QPoint p)
{
    mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
}
void drag(QWidget* w, QPoint p)
{
    mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
}
void hover(QWidget* w, QPoint p)
{
    mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
}
void release(QWidget* w, QPoint p)
{
    mouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
}

void key(QWidget* w, int k, bool autoRepeat = false)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(), autoRepeat);
    QCoreApplication::sendEvent(w, &e);
}

// Key-colour pixels and the region agree everywhere; the region is drawn independently of
// any scan.
QString keyMismatch(const QImage& img, const QRegion& key)
{
    if (!(key - img.rect()).isEmpty()) return QStringLiteral("region outside the image");
    QImage m(img.size(), QImage::Format_Grayscale8);
    m.fill(0);
    for (const QRect& r : key)
        for (int y = r.top(); y <= r.bottom(); ++y)
            memset(m.scanLine(y) + r.left(), 255, size_t(r.width()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool isKey = (img.pixel(x, y) & 0xFFFFFF) == KEY;
            if (isKey != (m.constScanLine(y)[x] != 0))
                return QStringLiteral("pixel (%1, %2) key %3, region %4")
                    .arg(x)
                    .arg(y)
                    .arg(isKey)
                    .arg(!isKey);
        }
    return {};
}

// What the panel's window shows of it: the window's own buffer, where repaints land.
QImage shown(ModePanel& p)
{
    // Repaints come as posted requests, some posted while others are handled: two passes
    // let them all through.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QBackingStore* store = p.window()->backingStore();
    if (!store || store->paintDevice()->devType() != QInternal::Image) return {};
    const auto* buffer = static_cast<const QImage*>(store->paintDevice());
    return buffer->copy(QRect(p.mapTo(p.window(), QPoint(0, 0)), p.size()));
}

// What the screen shows after the repaints so far equals the whole picture, and the tracked
// key region is exactly its key-colour pixels.
QString inconsistency(ModePanel& p)
{
    const QImage whole = p.backingImage().copy();
    const QRegion key = p.keyRegion();
    QString why = keyMismatch(whole, key);
    if (!why.isEmpty()) return QStringLiteral("tracked: ") + why;
    if (p.isVisible()) {
        const QImage screen = shown(p).convertToFormat(QImage::Format_RGB32);
        if (screen.size() != whole.size()) return QStringLiteral("no window buffer");
        // The panel's own buttons cover parts of its picture.
        QRegion covered;
        for (const QWidget* child : p.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible()) covered |= child->geometry();
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (!covered.contains(QPoint(x, y)) &&
                    (whole.pixel(x, y) & 0xFFFFFF) != (screen.pixel(x, y) & 0xFFFFFF))
                    return QStringLiteral("partial repaint differs at (%1, %2)").arg(x).arg(y);
    }
    p.redraw(true);
    if (!(p.keyRegion() ^ key).isEmpty())
        return QStringLiteral("key region differs after a whole repaint");
    return {};
}

const QColor kColours[] = {
    kKeyColour,      QColor(255, 0, 0), QColor(0, 0, 255),   QColor(255, 255, 255),
    QColor(0, 0, 0), kAutomaticColour,  QColor(255, 0, 254), QColor(0, 255, 0)};
} // namespace

class TestPanels : public QObject
{
    Q_OBJECT
    std::unique_ptr<Application> m_app;

    void randomLook(QRandomGenerator& rng)
    {
        auto colour = [&] {
            return rng.bounded(3) ? kColours[rng.bounded(int(std::size(kColours)))]
                                  : QColor::fromRgb(rng.generate());
        };
        const int thick[] = {-3, 0, 1, 5, 30};
        const int sizes[] = {0, 10, 20, 45, 100000};
        m_app->settings().setColour(Settings::MaskColour, colour());
        m_app->settings().setColour(Settings::AxisColour, colour());
        m_app->settings().setColour(Settings::BorderColour, colour());
        m_app->settings().setColour(Settings::LabelColour, colour());
        m_app->settings().setColour(Settings::LabelBackground, colour());
        m_app->settings().setInteger(Settings::BorderThickness, thick[rng.bounded(5)]);
        m_app->settings().setInteger(Settings::LabelSize, sizes[rng.bounded(5)]);
    }

private slots:
    void init()
    {
        m_app.reset();
        m_app = std::make_unique<Application>();
        m_app->settings().setText(Settings::LabelFace, QStringLiteral("DejaVu Sans"));
    }
    void cleanup() { m_app.reset(); }

    // Fills of every narrow width at every offset within a row touch exactly their pixels,
    // key colour or not, on top of an earlier fill.
    void canvasFillsExactlyTheirRectangles()
    {
        // Also through an origin: the picture's pixel p shows the scene's point p + (7, 3).
        const QPoint origin(7, 3);
        const QRect all(origin, QSize(48, 6));
        QImage image(all.size(), QImage::Format_RGB32);
        QRegion key;
        const Scene under{SceneItem::fill(all, QColor(10, 20, 30))};
        paintScene(image, origin, under, all);
        updateKeyRegion(key, under, all, all);
        for (const QColor& colour : {kKeyColour, QColor(200, 100, 50)})
            for (int width = 1; width <= 40; ++width)
                for (int left = 0; left + width <= 48; left += 3) {
                    const QRect r = QRect(left, 1, width, 4).translated(origin);
                    Scene scene = under;
                    scene.push_back(SceneItem::fill(r, colour));
                    paintScene(image, origin, scene, r);
                    updateKeyRegion(key, scene, r, all);
                    for (int y = 0; y < 6; ++y)
                        for (int x = 0; x < 48; ++x) {
                            const QRgb want =
                                r.contains(QPoint(x, y) + origin) ? colour.rgb() : qRgb(10, 20, 30);
                            if (image.pixel(x, y) != want)
                                QFAIL(qPrintable(QStringLiteral("width %1 at %2: pixel %3,%4")
                                                     .arg(width)
                                                     .arg(left)
                                                     .arg(x)
                                                     .arg(y)));
                        }
                    QCOMPARE(key, isKeyColour(colour) ? QRegion(r) : QRegion());
                    paintScene(image, origin, under, r); // back to the ground for the next one
                    updateKeyRegion(key, under, r, all);
                }
    }

    void labelFont()
    {
        const QString longName = QStringLiteral("A face name that is much longer than thirty-one");
        QCOMPARE(labelFontFor(longName, 20).family(), longName.left(31));
        for (int size : {INT_MIN, -5, 0, 100000, INT_MAX}) {
            const QFont f = labelFontFor(QStringLiteral("DejaVu Sans"), size);
            QVERIFY(f.pixelSize() >= kLabelFontMinPx && f.pixelSize() <= kLabelFontMaxPx);
        }
        const QFont f = labelFontFor(QStringLiteral("DejaVu Sans"), 20);
        QVERIFY(f.bold());
        QVERIFY(QFontMetrics(f).height() <= 20); // the size is the character cell
        QVERIFY(QFontMetrics(f).height() >= 17);
        // Exactly the cell whenever some size of the face gives it.
        for (const QString& face : {QStringLiteral("DejaVu Sans"), QStringLiteral("Calibri")})
            for (int cell : {13, 20, 33, 47}) {
                const QFont fitted = labelFontFor(face, cell);
                QFont probe = fitted;
                bool exists = false;
                for (int px = 1; px <= cell && !exists; ++px) {
                    probe.setPixelSize(px);
                    exists = QFontMetrics(probe).height() == cell;
                }
                const int line = QFontMetrics(fitted).height();
                const QByteArray where =
                    QStringLiteral("%1 %2: %3").arg(face).arg(cell).arg(line).toUtf8();
                QVERIFY2(exists ? line == cell : line < cell, where.constData());
            }

        // A settings change reaches the words without a restart.
        TimelinePanel p(m_app->settings());
        const int before = p.labelFont().pixelSize();
        m_app->settings().setInteger(Settings::LabelSize, 60);
        deliverSettingsChange();
        QVERIFY(p.labelFont().pixelSize() > before);
    }

    void maskDefaultPicture()
    {
        MaskPanel p(m_app->settings());
        p.resize(200, 150);
        const QRgb border = rgb(m_app->settings().colour(Settings::BorderColour)),
                   fond = rgb(m_app->settings().colour(Settings::MaskColour));
        QCOMPARE(px(p, 10, 10), border);
        QCOMPARE(px(p, 49, 14), border);
        QCOMPARE(px(p, 14, 30), border);
        QCOMPARE(px(p, 15, 15), KEY);
        QCOMPARE(px(p, 44, 44), KEY);
        QCOMPARE(px(p, 9, 30), fond);
        QCOMPARE(px(p, 50, 30), fond);
        // The handle square (48, 48) to (67, 67).
        QCOMPARE(px(p, 67, 67), border);
        QCOMPARE(px(p, 68, 67), fond);
        QCOMPARE(px(p, 67, 68), fond);
        QCOMPARE(p.handle(), QRect(48, 48, 20, 20));
        QCOMPARE(p.keyRegion(), QRegion(15, 15, 30, 30));
    }

    // A translucent cover: only the cover's own pixels get the alpha; the frame, the handle
    // and the see-through part are as at full opacity, and so is the key region. The same
    // whether the picture is made apart, painted in place into a buffer with an alpha
    // channel, or painted apart for a high-density buffer; partial repaints follow.
    void translucentCover_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("alpha");
        QTest::newRow("10 %") << 10 << 26;
        QTest::newRow("50 %") << 50 << 128;
        QTest::newRow("100 %") << 100 << 255;
        QTest::newRow("below the least") << 4 << 26;
    }
    void translucentCover()
    {
        QFETCH(int, percent);
        QFETCH(int, alpha);
        QCOMPARE(mask::coverAlpha(percent), alpha);
        const QRgb cover = qRgb(40, 80, 200);
        m_app->settings().setColour(Settings::MaskColour, QColor(cover));
        const QRgb border = paintedPixel(m_app->settings().colour(Settings::BorderColour));
        MaskPanel opaque(m_app->settings());
        opaque.resize(200, 150);
        const QRegion keyAtFull = opaque.keyRegion();

        QDialog dlg;
        dlg.resize(200, 150);
        auto* p = new MaskPanel(m_app->settings(), &dlg);
        p->setGeometry(0, 0, 200, 150);
        dlg.show();
        p->show();
        p->setMaskAlpha(alpha);
        QCOMPARE(p->maskAlpha(), alpha);
        QImage inPlace(p->size(), QImage::Format_ARGB32_Premultiplied);
        inPlace.fill(Qt::transparent);
        static_cast<QWidget*>(p)->render(&inPlace); // the panel hides QWidget::render()
        QImage dense(p->size() * 2, QImage::Format_ARGB32_Premultiplied);
        dense.setDevicePixelRatio(2);
        dense.fill(Qt::transparent);
        static_cast<QWidget*>(p)->render(&dense);
        for (const QImage& img : {p->backingImage(), inPlace, dense}) {
            const auto at = [&img](int x, int y) {
                const int r = int(img.devicePixelRatio());
                return qUnpremultiply(img.pixel(x * r, y * r));
            };
            QCOMPARE(qAlpha(at(9, 30)), alpha); // the cover
            const QRgb c = at(9, 30);
            // Within what premultiplying by a small alpha leaves of the channels.
            QVERIFY2(qAbs(qRed(c) - 40) <= 6 && qAbs(qGreen(c) - 80) <= 6 &&
                         qAbs(qBlue(c) - 200) <= 6,
                     qPrintable(QString::number(c, 16)));
            QCOMPARE(at(10, 10), border);                  // the frame, opaque
            QCOMPARE(at(67, 67), border);                  // the handle
            QCOMPARE(at(30, 30) | 0xFF000000u, kKeyPixel); // see-through
        }
        QCOMPARE(p->keyRegion(), keyAtFull);
        // Drags repaint in part. A buffer without an alpha channel (this window's) shows the
        // opaque picture of the same opening, as a whole repaint does; the key region follows.
        press(p, QPoint(60, 60));
        for (int step = 1; step <= 3; ++step)
            drag(p, QPoint(60 + 7 * step, 60 + 5 * step));
        release(p, QPoint(81, 75));
        QCOMPARE(p->opening(), QRect(31, 25, 40, 40));
        const QImage partial = shown(*p).convertToFormat(QImage::Format_RGB32);
        MaskPanel twin(m_app->settings());
        twin.resize(p->size());
        twin.setOpening(p->opening());
        QCOMPARE(partial, twin.backingImage());
        QCOMPARE(p->keyRegion(), twin.keyRegion());
        p->redraw(true);
        QCOMPARE(shown(*p).convertToFormat(QImage::Format_RGB32), partial);
        QCOMPARE(qAlpha(p->backingImage().pixel(9, 30)), alpha);
        QCOMPARE(qAlpha(p->backingImage().pixel(31, 25)), 255);
        // Back to full opacity: the plain opaque picture again.
        p->setMaskAlpha(255);
        QCOMPARE(p->backingImage().format(), QImage::Format_RGB32);
        QCOMPARE(p->backingImage().pixel(9, 30), cover);
    }

    // Colours left automatic are painted black: the cover, the frame and the axes.
    void automaticColoursPaintBlack()
    {
        for (Settings::Key k : {Settings::MaskColour, Settings::BorderColour, Settings::AxisColour})
            m_app->settings().setColour(k, kAutomaticColour);
        MaskPanel mask(m_app->settings());
        mask.resize(200, 150);
        QCOMPARE(px(mask, 9, 30), 0u);  // the cover
        QCOMPARE(px(mask, 10, 10), 0u); // the frame
        AxesPanel axes(m_app->settings());
        axes.resize(400, 300);
        axes.setModeGroup(ModeGroup::Axes);
        axes.setAxisKind(AxisKind::Space);
        QCOMPARE(px(axes, 200, 100), 0u); // an axis
    }

    void maskKeys()
    {
        QDialog dlg;
        dlg.resize(200, 150);
        auto* p = new MaskPanel(m_app->settings(), &dlg);
        p->setGeometry(0, 0, 200, 150);
        dlg.show();
        p->show();
        for (int i = 0; i < 10; ++i)
            key(p, Qt::Key_Left);
        QCOMPARE(p->opening(), QRect(0, 10, 40, 40));
        key(p, Qt::Key_Down);
        key(p, Qt::Key_Down, true); // auto-repeat moves on
        key(p, Qt::Key_Up);
        key(p, Qt::Key_Right);
        QCOMPARE(p->opening(), QRect(1, 11, 40, 40));
        QCOMPARE(px(*p, 1, 11), rgb(m_app->settings().colour(Settings::BorderColour)));
        QCOMPARE(px(*p, 0, 11), rgb(m_app->settings().colour(Settings::MaskColour)));
        // Enter and Escape change nothing and never reach the dialog.
        key(p, Qt::Key_Escape);
        key(p, Qt::Key_Return);
        key(p, Qt::Key_Enter);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), 0);
        QCOMPARE(p->opening(), QRect(1, 11, 40, 40));
        QVERIFY2(inconsistency(*p).isEmpty(), qPrintable(inconsistency(*p)));
    }

    void maskDrag()
    {
        MaskPanel p(m_app->settings());
        p.resize(200, 150);
        p.show();
        QSignalSpy changed(&p, &ModePanel::keyRegionChanged);
        // Press in the see-through part, then onto the right edge: from the first move that
        // lands on it, the right edge follows.
        press(&p, QPoint(30, 30));
        drag(&p, QPoint(40, 30));
        QCOMPARE(p.opening(), QRect(10, 10, 40, 40));
        drag(&p, QPoint(47, 30));
        QCOMPARE(p.dragZone(), MaskZone::Right);
        QCOMPARE(p.opening(), QRect(10, 10, 47, 40));
        drag(&p, QPoint(52, 90));
        QCOMPARE(p.opening(), QRect(10, 10, 52, 40));
        QVERIFY(changed.count() >= 2);
        QCOMPARE(p.keyRegion(), QRegion(15, 15, 42, 30));
        // A release far outside ends the drag: later moves change nothing.
        release(&p, QPoint(900, 900));
        QVERIFY(!p.isDragging());
        hover(&p, QPoint(80, 80));
        drag(&p, QPoint(90, 90));
        QCOMPARE(p.opening(), QRect(10, 10, 52, 40));
        // A move without the button, after a release that never came, ends it as well.
        press(&p, QPoint(60, 60));
        hover(&p, QPoint(70, 70));
        QVERIFY(!p.isDragging());
        QCOMPARE(p.opening(), QRect(10, 10, 52, 40));
        // So does losing the screen.
        press(&p, QPoint(60, 60));
        p.hide();
        QVERIFY(!p.isDragging());

        // The frame's top-left corner moves only the top edge.
        p.show();
        press(&p, QPoint(10, 10));
        drag(&p, QPoint(12, 14));
        release(&p, QPoint(12, 14));
        QCOMPARE(p.opening(), QRect(10, 14, 52, 36));
        // The handle moves the whole opening.
        // The zone is found where each move lands: small steps, as a hand makes them.
        press(&p, QPoint(62, 52));
        drag(&p, QPoint(61, 51));
        drag(&p, QPoint(52, 47));
        release(&p, QPoint(52, 47));
        QCOMPARE(p.opening(), QRect(0, 9, 52, 36));
        QVERIFY2(inconsistency(p).isEmpty(), qPrintable(inconsistency(p)));
    }

    void maskCursor()
    {
        MaskPanel p(m_app->settings());
        p.resize(200, 150);
        p.show();
        hover(&p, QPoint(49, 30));
        QCOMPARE(p.cursor().shape(), Qt::SizeHorCursor);
        hover(&p, QPoint(60, 60));
        QCOMPARE(p.cursor().shape(), Qt::SizeAllCursor);
        hover(&p, QPoint(30, 30));
        QCOMPARE(p.cursor().shape(), Qt::ArrowCursor);
    }

    void maskInvertedStaysUsableAndIsStoredAsIs()
    {
        MaskPanel p(m_app->settings());
        p.resize(200, 150);
        p.show();
        press(&p, QPoint(20, 10));
        drag(&p, QPoint(20, 11));
        drag(&p, QPoint(20, 80));
        release(&p, QPoint(20, 80));
        QCOMPARE(p.opening(), QRect(10, 80, 40, -30));
        // Shown between its edges.
        QCOMPARE(px(p, 30, 52), rgb(m_app->settings().colour(Settings::BorderColour)));
        QCOMPARE(px(p, 30, 60), KEY);
        QCOMPARE(px(p, 30, 45), rgb(m_app->settings().colour(Settings::MaskColour)));
        p.saveState();
        QCOMPARE(m_app->settings().integer(Settings::OpeningTop), 80);
        QCOMPARE(m_app->settings().integer(Settings::OpeningLeft), 10);
        QCOMPARE(m_app->settings().integer(Settings::OpeningBottom), 50);
        QCOMPARE(m_app->settings().integer(Settings::OpeningRight), 50);
        // The shown top edge (the stored bottom) can be taken again.
        press(&p, QPoint(20, 50));
        drag(&p, QPoint(20, 51));
        drag(&p, QPoint(20, 45));
        release(&p, QPoint(20, 45));
        QCOMPARE(p.opening(), QRect(10, 80, 40, -35));
        // A frame wider than the opening: all frame, nothing see-through.
        m_app->settings().setInteger(Settings::BorderThickness, 30);
        deliverSettingsChange();
        QVERIFY((p.keyRegion() & QRect(10, 45, 40, 35)).isEmpty());
        QVERIFY2(inconsistency(p).isEmpty(), qPrintable(inconsistency(p)));
    }

    void maskWithoutFrame()
    {
        m_app->settings().setInteger(Settings::BorderThickness, 0);
        MaskPanel p(m_app->settings());
        p.resize(200, 150);
        QCOMPARE(p.keyRegion(), QRegion(10, 10, 40, 40) - QRegion(48, 48, 20, 20));
        press(&p, QPoint(10, 10));
        drag(&p, QPoint(15, 15));
        release(&p, QPoint(15, 15));
        QCOMPARE(p.opening(), QRect(10, 10, 40, 40));
    }

    void maskExtremeStoredEdges_data()
    {
        QTest::addColumn<QList<int>>("cache");
        QTest::newRow("all min") << QList<int>{INT_MIN, INT_MIN, INT_MIN, INT_MIN};
        QTest::newRow("all max") << QList<int>{INT_MAX, INT_MAX, INT_MAX, INT_MAX};
        QTest::newRow("whole plane") << QList<int>{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        QTest::newRow("inverted plane") << QList<int>{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    }
    void maskExtremeStoredEdges()
    {
        QFETCH(QList<int>, cache);
        m_app->settings().setInteger(Settings::OpeningTop, cache[0]);
        m_app->settings().setInteger(Settings::OpeningLeft, cache[1]);
        m_app->settings().setInteger(Settings::OpeningBottom, cache[2]);
        m_app->settings().setInteger(Settings::OpeningRight, cache[3]);
        MaskPanel p(m_app->settings());
        p.resize(120, 90);
        p.show();
        key(&p, Qt::Key_Left);
        key(&p, Qt::Key_Up);
        press(&p, QPoint(5, 5));
        drag(&p, QPoint(100, 80));
        drag(&p, QPoint(0, 0));
        release(&p, QPoint(0, 0));
        QVERIFY2(inconsistency(p).isEmpty(), qPrintable(inconsistency(p)));
        p.saveState();
        QCOMPARE(m_app->settings().integer(Settings::OpeningTop), p.opening().top());
        // An exclusive edge of INT_MIN has no QRect counterpart: it reads as INT_MIN + 1.
        QCOMPARE(std::max<qint64>(m_app->settings().integer(Settings::OpeningRight), INT_MIN + 1LL),
                 geometry::rightEdge(p.opening()));
    }

    void maskRandomUse()
    {
        QRandomGenerator rng(7);
        MaskPanel p(m_app->settings());
        p.resize(160, 120);
        p.show();
        QPoint at(40, 40);
        for (int step = 0; step < 400; ++step) {
            const int op = rng.bounded(10);
            if (op < 2) {
                at = QPoint(rng.bounded(-10, 170), rng.bounded(-10, 130));
                press(&p, at);
            } else if (op < 6) {
                at += QPoint(rng.bounded(-15, 16), rng.bounded(-15, 16));
                drag(&p, at);
            } else if (op == 6) {
                release(&p, at);
            } else if (op == 7) {
                const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
                key(&p, keys[rng.bounded(4)]);
            } else if (op == 8) {
                randomLook(rng);
                deliverSettingsChange();
            } else {
                p.resize(rng.bounded(1, 220), rng.bounded(1, 160));
            }
            const QString why = inconsistency(p);
            QVERIFY2(why.isEmpty(),
                     qPrintable(QStringLiteral("step %1 op %2: ").arg(step).arg(op) + why));
        }
    }

    // Each panel away from its window's corner, gradients and words included: what the
    // window shows after whole and partial repaints is the panel's picture.
    void panelsInPlaceInTheirWindow_data()
    {
        QTest::addColumn<ModeGroup>("group");
        QTest::addColumn<AxisKind>("kind");
        QTest::newRow("axes") << ModeGroup::Axes << AxisKind::Space;
        QTest::newRow("orientation") << ModeGroup::Axes << AxisKind::Orientation;
        QTest::newRow("time, horizontal") << ModeGroup::Time << AxisKind::TimeHorizontal;
        QTest::newRow("time, vertical") << ModeGroup::Time << AxisKind::TimeVertical;
    }
    void panelsInPlaceInTheirWindow()
    {
        QFETCH(ModeGroup, group);
        QFETCH(AxisKind, kind);
        QWidget window;
        window.resize(460, 340);
        ModePanel* p = group == ModeGroup::Time
                           ? static_cast<ModePanel*>(new TimelinePanel(m_app->settings(), &window))
                           : new AxesPanel(m_app->settings(), &window);
        p->setGeometry(17, 9, 420, 300);
        p->show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        p->setModeGroup(group);
        p->setAxisKind(kind);
        QVERIFY(p->isVisible());
        QVERIFY2(inconsistency(*p).isEmpty(), qPrintable(inconsistency(*p)));
        for (int step = 0; step < 3; ++step) {
            p->setMarkerWidth(p->markerWidth() + 5);
            p->redraw(false);
            QVERIFY2(inconsistency(*p).isEmpty(), qPrintable(inconsistency(*p)));
        }
    }

    void hiddenPanelCatchesUpWhenShown()
    {
        // A panel hidden on its own gives its picture back; what changed meanwhile shows when
        // it comes back, as a panel made in that state paints it.
        // Away from the window's corner: the repaints land in the window's buffer shifted.
        QWidget window;
        window.resize(320, 220);
        auto* p = new MaskPanel(m_app->settings(), &window);
        p->setGeometry(13, 7, 300, 200);
        p->show();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage first = p->backingImage().copy();
        p->hide();
        p->setOpening(QRect(30, 20, 90, 70));
        p->redraw(false);
        m_app->settings().setColour(Settings::BorderColour, QColor(0, 128, 0));
        deliverSettingsChange();
        p->show();
        MaskPanel ref(m_app->settings());
        ref.resize(300, 200);
        ref.setOpening(QRect(30, 20, 90, 70));
        QCOMPARE(p->backingImage(), ref.backingImage());
        QCOMPARE(p->keyRegion(), ref.keyRegion());
        QVERIFY(p->backingImage() != first);
        const QString why = inconsistency(*p);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    void messages()
    {
        AxesPanel p(m_app->settings());
        p.resize(400, 300);
        QSignalSpy changed(&p, &ModePanel::keyRegionChanged);
        const QImage before = p.backingImage().copy();
        // No axis kind yet: no arrow, no word.
        QCOMPARE(px(p, 200, 100), KEY);
        p.setModeGroup(ModeGroup::Axes);
        QCOMPARE(p.modeGroup(), ModeGroup::Axes);
        QCOMPARE(p.backingImage(), before);
        p.setAxisKind(AxisKind::Space);
        QCOMPARE(px(p, 200, 100), rgb(m_app->settings().colour(Settings::AxisColour)));
        QCOMPARE(changed.count(), 1);
        p.setAxisKind(AxisKind::None);
        QCOMPARE(p.axisKind(), AxisKind::None);
        QCOMPARE(p.backingImage(), before);
        // Nothing moved: saving the state gives back what was loaded.
        const QRect opening = m_app->settings().opening();
        const int marker = m_app->settings().markerWidth();
        p.saveState();
        QCOMPARE(m_app->settings().opening(), opening);
        QCOMPARE(m_app->settings().markerWidth(), marker);
    }

    void axesPicture()
    {
        m_app->settings().setInteger(Settings::MarkerWidth, 60);
        AxesPanel p(m_app->settings());
        p.resize(300, 200); // drawing area 300 x 179
        p.setModeGroup(ModeGroup::Axes);
        p.setAxisKind(AxisKind::Space);
        QCOMPARE(px(p, 30, 100), rgb(m_app->settings().colour(Settings::MaskColour)));
        QCOMPARE(px(p, 59, 100), rgb(m_app->settings().colour(Settings::MaskColour)));
        QCOMPARE(px(p, 60, 100), rgb(m_app->settings().colour(Settings::BorderColour)));
        QCOMPARE(px(p, 64, 100), rgb(m_app->settings().colour(Settings::BorderColour)));
        QCOMPARE(px(p, 100, 70), KEY);
        QCOMPARE(px(p, 234, 70), KEY);
        QCOMPARE(px(p, 235, 70), rgb(m_app->settings().colour(Settings::BorderColour)));
        QCOMPARE(px(p, 100, 113), KEY);
        QCOMPARE(px(p, 100, 114), rgb(m_app->settings().colour(Settings::BorderColour)));
        QCOMPARE(px(p, 20, 178), rgb(m_app->settings().colour(Settings::MaskColour)));
        // The button strip is white, between and beside the buttons.
        QCOMPARE(px(p, 40, 190), 0xFFFFFFu);
        QCOMPARE(px(p, 100, 199), 0xFFFFFFu);
        QVERIFY((p.keyRegion() & QRect(0, 179, 300, 21)).isEmpty());
        QCOMPARE(p.widerButton().geometry(), QRect(0, 179, 21, 21));
        QCOMPARE(p.narrowerButton().geometry(), QRect(279, 179, 21, 21));
        QCOMPARE(p.lockButton().geometry(), QRect(140, 179, 21, 21));
        QCOMPARE(p.lockButton().pictures().latched, QStringLiteral("padlock-latched"));
        QVERIFY(p.lockButton().isLatched());
        QVERIFY2(inconsistency(p).isEmpty(), qPrintable(inconsistency(p)));
    }

    void rightWordEndsAtTheEdge_data()
    {
        QTest::addColumn<AxisKind>("kind");
        QTest::newRow("Droite") << AxisKind::Space;
        QTest::newRow("Est") << AxisKind::Orientation;
    }
    void rightWordEndsAtTheEdge()
    {
        QFETCH(AxisKind, kind);
        m_app->settings().setColour(Settings::LabelBackground, QColor(0, 255, 0)); // green boxes
        AxesPanel p(m_app->settings());
        p.resize(400, 321);
        p.setModeGroup(ModeGroup::Axes);
        p.setAxisKind(kind);
        const QString word = axes::words(kind, ModeGroup::Axes).right;
        const QFontMetrics fm(p.labelFont());
        const int cx = fm.horizontalAdvance(word);
        const QPoint at =
            axes::labelOrigin(axes::End::Right, 400, 300, p.markerWidth(), cx, fm.height());
        auto greenIn = [&](int x) {
            int n = 0;
            for (int y = at.y(); y < at.y() + fm.height(); ++y)
                n += px(p, x, y) == 0x00FF00;
            return n;
        };
        QVERIFY(greenIn(399) > 0);
        QVERIFY(greenIn(400 - cx) > 0);
        QCOMPARE(greenIn(400 - cx - 1), 0);
    }

    void axesButtonsAndLock()
    {
        QWidget host;
        host.resize(700, 500);
        auto* p = new AxesPanel(m_app->settings(), &host);
        p->setGeometry(0, 0, 600, 400);
        host.show();
        p->show();
        QVERIFY(p->isVisible());
        p->setMarkerWidth(65);
        QTest::mouseClick(&p->narrowerButton(), Qt::LeftButton);
        QCOMPARE(p->markerWidth(), 60);
        p->resize(300, 200);
        QCOMPARE(p->markerWidth(), 30);
        QTest::mouseClick(&p->widerButton(), Qt::LeftButton);
        QCOMPARE(p->markerWidth(), 35);
        // An empty client keeps m and the proportions.
        p->resize(0, 0);
        QCOMPARE(p->markerWidth(), 35);
        p->resize(300, 200);
        QCOMPARE(p->markerWidth(), 35);
        // Unlocked: resizing leaves m; the padlock is no longer latched.
        QTest::mouseClick(&p->lockButton(), Qt::LeftButton);
        QVERIFY(!p->isLocked());
        QVERIFY(!p->lockButton().isLatched());
        p->resize(600, 400);
        QCOMPARE(p->markerWidth(), 35);
        // Locked again, but hidden: resizing leaves m.
        QTest::mouseClick(&p->lockButton(), Qt::LeftButton);
        QVERIFY(p->isLocked());
        p->hide();
        p->resize(300, 200);
        p->show();
        QCOMPARE(p->markerWidth(), 35);
        p->saveState();
        QCOMPARE(m_app->settings().integer(Settings::MarkerWidth), 35);
    }

    // Words whose colours can blend into the key colour: the key region follows their
    // pixels exactly, whole and after the band moved them.
    void wordsNearTheKeyColour_data()
    {
        QTest::addColumn<QColor>("words");
        QTest::addColumn<QColor>("box");
        const QColor black(0, 0, 0), white(255, 255, 255);
        QTest::newRow("black on key") << black << kKeyColour;
        QTest::newRow("key on white") << kKeyColour << white;
        QTest::newRow("near key on white") << QColor(0xFF, 0x00, 0xF8) << white;
        QTest::newRow("black on near key") << black << QColor(0xF4, 0x00, 0xFF);
    }
    void wordsNearTheKeyColour()
    {
        QFETCH(QColor, words);
        QFETCH(QColor, box);
        m_app->settings().setColour(Settings::LabelColour, words);
        m_app->settings().setColour(Settings::LabelBackground, box);
        m_app->settings().setInteger(Settings::LabelSize, 30);
        AxesPanel p(m_app->settings());
        p.resize(420, 300);
        p.show();
        p.setModeGroup(ModeGroup::Axes);
        p.setAxisKind(AxisKind::Space);
        QVERIFY2(inconsistency(p).isEmpty(), qPrintable(inconsistency(p)));
        for (int step = 0; step < 3; ++step) {
            p.setMarkerWidth(p.markerWidth() + 5);
            p.redraw(false);
            QVERIFY2(inconsistency(p).isEmpty(), qPrintable(inconsistency(p)));
        }
    }

    void axesRandomUse()
    {
        QRandomGenerator rng(11);
        QWidget host;
        host.resize(500, 400);
        auto* p = new AxesPanel(m_app->settings(), &host);
        p->setGeometry(0, 0, 300, 250);
        host.show();
        p->show();
        const AxisKind kinds[] = {AxisKind::None, AxisKind::Space, AxisKind::Orientation,
                                  AxisKind::TimeHorizontal};
        const int widths[] = {-10, 0, 32, 55, 140, INT_MAX, INT_MIN};
        for (int step = 0; step < 150; ++step) {
            const int op = rng.bounded(7);
            if (op == 0)
                p->widen();
            else if (op == 1)
                p->narrow();
            else if (op == 2)
                p->toggleLock();
            else if (op == 3)
                p->resize(rng.bounded(0, 400), rng.bounded(0, 320));
            else if (op == 4) {
                randomLook(rng);
                deliverSettingsChange();
            } else if (op == 5) {
                p->setAxisKind(kinds[rng.bounded(int(std::size(kinds)))]);
            } else {
                p->setMarkerWidth(widths[rng.bounded(int(std::size(widths)))]);
                p->redraw(false);
            }
            const QString why = inconsistency(*p);
            QVERIFY2(why.isEmpty(),
                     qPrintable(QStringLiteral("step %1 op %2: ").arg(step).arg(op) + why));
        }
    }

    void timelineHorizontal()
    {
        TimelinePanel p(m_app->settings());
        p.resize(1100, 400);
        // Before the first axis kind: bands and words, no arrow or tick.
        QCOMPARE(px(p, 550, 200), KEY);
        QCOMPARE(px(p, 100, 200), KEY);
        QCOMPARE(px(p, 0, 5), 0x0000FEu);    // nearly blue
        QCOMPARE(px(p, 1099, 5), 0xFE0000u); // nearly red
        QCOMPARE(px(p, 550, 5), 0xFFFFFFu);  // last strip of the left band
        QCOMPARE(px(p, 200, 99), KEY);       // the band's unpainted inner margin
        QCOMPARE(px(p, 0, 301), 0x0000FEu);
        p.setModeGroup(ModeGroup::Time);
        p.setAxisKind(AxisKind::TimeHorizontal);
        const QRgb axe = rgb(m_app->settings().colour(Settings::AxisColour));
        QCOMPARE(px(p, 100, 200), axe);
        QCOMPARE(px(p, 100, 198), KEY);
        QCOMPARE(px(p, 550, 134), axe);
        QCOMPARE(px(p, 550, 133), KEY);
        QCOMPARE(px(p, 550, 265), axe);
        QCOMPARE(px(p, 550, 266), KEY);
        QCOMPARE(px(p, 1080, 200), axe); // the tip
        QCOMPARE(px(p, 1081, 200), KEY);
        QVERIFY2(inconsistency(p).isEmpty(), qPrintable(inconsistency(p)));

        // The words follow the settings; the bands never change.
        const QRgb band = px(p, 300, 5);
        m_app->settings().setColour(Settings::LabelBackground, QColor(0, 255, 0));
        deliverSettingsChange();
        QCOMPARE(px(p, 300, 5), band);
        int green = 0;
        for (int x = 0; x < 400; ++x)
            green += px(p, x, 50) == 0x00FF00;
        QVERIFY(green > 0);
    }

    void timelineVerticalCutsWordsAtCells()
    {
        m_app->settings().setInteger(Settings::LabelSize, 70);
        m_app->settings().setColour(Settings::LabelBackground, QColor(0, 255, 0));
        TimelinePanel p(m_app->settings());
        p.resize(400, 1100);
        p.setModeGroup(ModeGroup::Time);
        p.setAxisKind(AxisKind::TimeVertical);
        int outside = 0, inside = 0;
        for (int y = 0; y < 1100; ++y) {
            for (int x = 100; x < 300; ++x)
                outside += px(p, x, y) == 0x00FF00;
            inside += px(p, 99, y) == 0x00FF00;
        }
        QCOMPARE(outside, 0);
        QVERIFY(inside > 0);
        QCOMPARE(px(p, 200, 1077),
                 rgb(m_app->settings().colour(Settings::AxisColour))); // the tip, pointing down
        QCOMPARE(px(p, 200, 1080), KEY);
        QCOMPARE(px(p, 2, 1098), 0xFE0000u); // nearly red at the bottom
        QVERIFY2(inconsistency(p).isEmpty(), qPrintable(inconsistency(p)));
    }

    void timelineRandomUse()
    {
        QRandomGenerator rng(5);
        TimelinePanel p(m_app->settings());
        p.resize(300, 200);
        p.show();
        const AxisKind kinds[] = {AxisKind::None, AxisKind::TimeHorizontal, AxisKind::TimeVertical,
                                  AxisKind::Space};
        for (int step = 0; step < 60; ++step) {
            const int op = rng.bounded(4);
            if (op == 0)
                p.resize(rng.bounded(0, 350), rng.bounded(0, 260));
            else if (op == 1) {
                randomLook(rng);
                deliverSettingsChange();
            } else if (op == 2) {
                p.setModeGroup(ModeGroup(rng.bounded(3)));
                p.setAxisKind(kinds[rng.bounded(4)]);
            } else {
                p.redraw(false);
            }
            const QString why = inconsistency(p);
            QVERIFY2(why.isEmpty(),
                     qPrintable(QStringLiteral("step %1 op %2: ").arg(step).arg(op) + why));
        }
    }
};

TAVREL_TEST_MAIN(TestPanels)
#include "tst_panels.moc"
