// The overlay at a scale of 2 on a real X server: sharp pictures, a shape that matches the
// painted pixels at device resolution, and placement still stored in logical pixels.
#include "e2e.h"

using namespace e2e;

namespace
{
constexpr int kScale = 2;
// Stored (logical) window; the opening, in panel coordinates, from (40, 30) to (160, 130).
const QRect kWindow(50, 40, 380, 320);
} // namespace

class TestE2EHiDpi : public QObject, public OverlaySuite
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(m_x.start(), "no X server with a window manager");
        QVERIFY(startUnderneath(m_x, m_underneath, m_x.path("clicks.log")));
        QVERIFY(writeStartProfile(m_x, kWindow, storeTestOpening));
    }

    void doubledScreen()
    {
        QProcessEnvironment scale;
        scale.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(kScale));
        App app;
        const qulonglong win = startOverlay(m_x, app, scale);
        QVERIFY(win);
        // Logical placement, doubled on the device.
        const QRect geo = m_x.geometry(win);
        QCOMPARE(geo, QRect(kWindow.topLeft() * kScale, kWindow.size() * kScale));

        // Device rectangle of the opening's see-through part: green, edge to edge, framed
        // by the border colour with no key-colour fringe and no hole anywhere else.
        const OverlayPlaces places(geo, kScale);
        auto device = [&](int x, int y) { return places.panel(x, y); };
        QImage shot;
        QRect seen;
        QVERIFY2(waitFor([&] {
                     shot = m_x.screenshot();
                     if (shot.isNull()) return false;
                     seen = QRect();
                     for (int y = geo.top(); y <= geo.bottom(); ++y)
                         for (int x = geo.left(); x <= geo.right(); ++x)
                             if (shot.pixel(x, y) == kUnderneath) seen |= QRect(x, y, 1, 1);
                     // The hole can show before the first frame is on the screen: wait for
                     // the mask and the frame's corners too, then check every pixel below.
                     return !seen.isEmpty() && shot.pixel(device(250, 80)) == kMaskBlue &&
                            shot.pixel(seen.topLeft() - QPoint(1, 1)) == kFrameRed &&
                            shot.pixel(seen.bottomRight() + QPoint(1, 1)) == kFrameRed;
                 }),
                 "the overlay never showed its framed opening");
        int keyPixels = 0, green = 0;
        for (int y = geo.top(); y <= geo.bottom(); ++y)
            for (int x = geo.left(); x <= geo.right(); ++x) {
                keyPixels += shot.pixel(x, y) == kKey;
                green += shot.pixel(x, y) == kUnderneath;
            }
        QCOMPARE(keyPixels, 0);
        QCOMPARE(green, seen.width() * seen.height()); // one solid rectangle
        // Whole logical pixels, inside the opening.
        QCOMPARE(seen.left() % kScale, geo.left() % kScale);
        QCOMPARE(seen.width() % kScale, 0);
        QCOMPARE(seen.height() % kScale, 0);
        QVERIFY(QRect(device(40, 30), device(160, 130)).contains(seen));
        for (int x = seen.left() - 1; x <= seen.right() + 1; ++x) {
            QCOMPARE(shot.pixel(x, seen.top() - 1), kFrameRed);
            QCOMPARE(shot.pixel(x, seen.bottom() + 1), kFrameRed);
        }
        for (int y = seen.top(); y <= seen.bottom(); ++y) {
            QCOMPARE(shot.pixel(seen.left() - 1, y), kFrameRed);
            QCOMPARE(shot.pixel(seen.right() + 1, y), kFrameRed);
        }
        // The close button shows its doubled picture, not the plain one enlarged: the screen
        // is far nearer the first (edges blend a little differently, so not bit for bit).
        auto onWhite = [](const QString& path) {
            QImage picture(path);
            picture.setDevicePixelRatio(1);
            picture = picture.scaled(QSize(21, 21) * kScale); // no change for the doubled one
            QImage out(picture.size(), QImage::Format_RGB32);
            out.fill(Qt::white);
            QPainter(&out).drawImage(0, 0, picture);
            return out;
        };
        auto distance = [](const QImage& a, const QImage& b) {
            qint64 d = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    d += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                         qAbs(qBlue(p) - qBlue(q));
                }
            return d;
        };
        const QImage onScreen = shot.copy(places.rectOf(&StripLayout::quitter));
        const qint64 toSharp = distance(onScreen, onWhite(QStringLiteral(":/img/quit@2x.png")));
        const qint64 toPlain = distance(onScreen, onWhite(QStringLiteral(":/img/quit.png")));
        QVERIFY2(toSharp * 4 < toPlain,
                 qPrintable(QStringLiteral("%1 vs %2").arg(toSharp).arg(toPlain)));

        // Closing stores the logical rectangle again.
        m_x.click(places.centreOf(&StripLayout::quitter));
        QVERIFY(app.waitForExit());
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Window/right").toInt(), kWindow.left() + kWindow.width());
        QCOMPARE(s.value("Window/bottom").toInt(), kWindow.top() + kWindow.height());
    }
};

TAVREL_E2E_MAIN(TestE2EHiDpi)
#include "tst_e2e_hidpi.moc"
