// A finger and two monitors of different densities on a real X server with a window manager.
//
// The finger: the overlay's touch suite (tests/overlay/tst_touch.cpp) run on this server, so
// that the window manager, and not only Qt, takes part in what a finger does.
//
// The monitors: a 1280 x 800 monitor at scale 1 beside a 1024 x 768 one at scale 2, made on one
// X screen. The window is dragged from the first to the second and back; on each, the holes of
// its shape are exactly the opening's see-through part at that monitor's density, with no
// key-coloured pixel anywhere, and the opening keeps its size in logical pixels.
#include "e2e.h"

using namespace e2e;

namespace
{
const QRect kWindow(50, 40, 380, 320);
const QRect kLeftMonitor(0, 0, 1280, 800);
const QRect kRightMonitor(1280, 0, 1024, 768);

// The one solid rectangle of the window underneath seen inside `box`, or an empty one when
// what is seen there is no single rectangle.
QRect seenThrough(const QImage& shot, const QRect& box)
{
    QRect seen;
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (shot.pixel(x, y) == kUnderneath) {
                seen |= QRect(x, y, 1, 1);
                ++count;
            }
    return count == seen.width() * seen.height() ? seen : QRect();
}

int keyPixels(const QImage& shot, const QRect& box)
{
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            n += shot.pixel(x, y) == kKey;
    return n;
}
} // namespace

class TestE2ETouch : public QObject
{
    Q_OBJECT

private slots:
    void fingerOnRealWindow()
    {
        Session x;
        QVERIFY2(x.start(), "no X server with a window manager");
        const QString suite =
            qEnvironmentVariable("TAVREL_BINARY_DIR") + QStringLiteral("/tests/tst_touch");
        QVERIFY2(QFileInfo(suite).isExecutable(), qPrintable(suite));
        QProcess p;
        dieWithParent(p);
        QProcessEnvironment env = x.environment();
        QVERIFY(serviceIsLocal(env));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(suite, {});
        QVERIFY(p.waitForStarted());
        QVERIFY(p.waitForFinished(5 * 60 * 1000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
    }

    void mixedDensities()
    {
        Session x;
        x.screenSize = QSize(2304, 800);
        QVERIFY2(x.start(), "no X server with a window manager");
        // Two monitors on the one screen (they last while a client, the window manager, is
        // connected).
        QVERIFY(x.run(QStringLiteral("xrandr"),
                      {"--setmonitor", "Left", "1280/338x800/211+0+0", "screen"}));
        QVERIFY(x.run(QStringLiteral("xrandr"),
                      {"--setmonitor", "Right", "1024/270x768/203+1280+0", "none"}));
        QByteArray monitors;
        QVERIFY(x.run(QStringLiteral("xrandr"), {"--listmonitors"}, &monitors));
        QVERIFY2(monitors.startsWith("Monitors: 2"), monitors.constData());

        App underneath;
        const QString log = x.path("clicks.log");
        QVERIFY(underneath.start(x, QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--underneath"), log,
                                  QStringLiteral("Underneath recorder"),
                                  QStringLiteral("0,0,2304,790")}));
        QVERIFY(x.waitForWindow(QStringLiteral("^Underneath recorder$")));
        QVERIFY(waitFor([&] {
            const QImage img = x.screenshot();
            return !img.isNull() && img.pixel(640, 400) == kUnderneath &&
                   img.pixel(1800, 400) == kUnderneath;
        }));
        QVERIFY(writeStartProfile(x, kWindow, storeTestOpening));

        QProcessEnvironment scales;
        scales.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("1;2"));
        App app;
        const qulonglong win = startOverlay(x, app, scales);
        QVERIFY(win);
        QCOMPARE(x.geometry(win), kWindow);

        // The shape's holes on the monitor the window is on, at `scale` device pixels a
        // logical one: one framed rectangle, in whole logical pixels, nothing key-coloured.
        QRect seen;
        const auto checkShape = [&](int scale) {
            const QRect geo = x.geometry(win);
            QImage shot;
            const bool shown = waitFor([&] {
                shot = x.screenshot();
                if (shot.isNull()) return false;
                seen = seenThrough(shot, geo);
                return !seen.isEmpty() && shot.pixel(seen.topLeft() - QPoint(1, 1)) == kFrameRed &&
                       shot.pixel(seen.bottomRight() + QPoint(1, 1)) == kFrameRed &&
                       keyPixels(shot, geo) == 0;
            });
            QVERIFY2(shown, qPrintable(QStringLiteral("no clean opening at scale %1 in %2,%3 %4x%5")
                                           .arg(scale)
                                           .arg(geo.x())
                                           .arg(geo.y())
                                           .arg(geo.width())
                                           .arg(geo.height())));
            QCOMPARE(keyPixels(shot, geo), 0);
            QCOMPARE((seen.left() - geo.left()) % scale, 0);
            QCOMPARE((seen.top() - geo.top()) % scale, 0);
            QCOMPARE(seen.width() % scale, 0);
            QCOMPARE(seen.height() % scale, 0);
            for (int px = seen.left() - 1; px <= seen.right() + 1; ++px) {
                QCOMPARE(shot.pixel(px, seen.top() - 1), kFrameRed);
                QCOMPARE(shot.pixel(px, seen.bottom() + 1), kFrameRed);
            }
            for (int py = seen.top(); py <= seen.bottom(); ++py) {
                QCOMPARE(shot.pixel(seen.left() - 1, py), kFrameRed);
                QCOMPARE(shot.pixel(seen.right() + 1, py), kFrameRed);
            }
        };
        // The close button shows the picture drawn for the monitor's density: far nearer it
        // than the other one brought to that size (edges blend a little, so not bit for bit).
        const auto checkPicture = [&](int scale) {
            // The window's logical size at this density, as checked before each call.
            const OverlayPlaces places(QRect(x.geometry(win).topLeft(), kWindow.size() * scale),
                                       scale);
            const QRect quitter = places.rectOf(&StripLayout::quitter);
            const QSize size = quitter.size();
            const auto onWhite = [&](const QString& path) {
                QImage picture(path);
                picture.setDevicePixelRatio(1);
                picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                QImage out(size, QImage::Format_RGB32);
                out.fill(Qt::white);
                QPainter(&out).drawImage(0, 0, picture);
                return out;
            };
            const auto distance = [](const QImage& a, const QImage& b) {
                qint64 d = 0;
                for (int py = 0; py < a.height(); ++py)
                    for (int px = 0; px < a.width(); ++px) {
                        const QRgb p = a.pixel(px, py), q = b.pixel(px, py);
                        d += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) +
                             qAbs(qBlue(p) - qBlue(q));
                    }
                return d;
            };
            const QImage onScreen = x.screenshot().copy(quitter);
            const QString sharp = QStringLiteral(":/img/quit@2x.png");
            const QString plain = QStringLiteral(":/img/quit.png");
            const qint64 toWanted = distance(onScreen, onWhite(scale > 1 ? sharp : plain));
            const qint64 toOther = distance(onScreen, onWhite(scale > 1 ? plain : sharp));
            QVERIFY2(
                toWanted * 4 < toOther,
                qPrintable(
                    QStringLiteral("scale %1: %2 vs %3").arg(scale).arg(toWanted).arg(toOther)));
        };
        checkShape(1);
        if (QTest::currentTestFailed()) return;
        checkPicture(1);
        if (QTest::currentTestFailed()) return;
        const QSize logical = seen.size();
        const QPoint offset = seen.topLeft() - x.geometry(win).topLeft();

        // Dragged by its strip onto the dense monitor, and back.
        const struct {
            QPoint to;
            const QRect& monitor;
            int scale;
        } trips[] = {{QPoint(1400, 60), kRightMonitor, 2}, {QPoint(300, 200), kLeftMonitor, 1}};
        for (const auto& trip : trips) {
            const QRect before = x.geometry(win);
            // On the credit line, which lets presses through to the strip.
            const int from = before.width() == kWindow.width() ? 1 : 2;
            const QPoint strip = OverlayPlaces(QRect(before.topLeft(), kWindow.size() * from), from)
                                     .centreOf(&StripLayout::credit);
            x.drag(strip, strip + trip.to - before.topLeft());
            QVERIFY(waitFor([&] { return trip.monitor.contains(x.geometry(win).topLeft()); }));
            // The same window in logical pixels, at the monitor's density.
            QVERIFY(waitFor([&] { return x.geometry(win).size() == kWindow.size() * trip.scale; }));
            checkShape(trip.scale);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(seen.size(), logical * trip.scale);
            checkPicture(trip.scale);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(seen.topLeft() - x.geometry(win).topLeft(), offset * trip.scale);
        }
    }
};

TAVREL_E2E_MAIN(TestE2ETouch)
#include "tst_e2e_touch.moc"
