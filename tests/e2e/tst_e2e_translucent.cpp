// The mask on a real X server: under a compositing manager the window has an alpha channel at
// every opacity, the mask's colour is blended with what lies below at half opacity and opaque
// at full, the opening stays see-through and click-through and the mask takes the clicks;
// without one it is opaque and cut by its shape; a manager that starts or stops while the
// program runs changes the look at once.
//
// The compositing manager draws the final picture, so the screen is read from the file where
// the virtual X server keeps its framebuffer (an XWD dump it updates in place), not from the
// windows' own contents.
#include "e2e.h"

using namespace e2e;

namespace
{
// Stored window and opening of every run: window 500 x 450 at (200, 150); opening from
// left 40, top 30 to right 160, bottom 130 in panel coordinates.
const QRect kWindow(200, 150, 500, 450);
constexpr int kOpacity = 50;

// `colour` at `alpha` over `below`, as the manager blends premultiplied pixels.
QRgb blend(QRgb colour, int alpha, QRgb below)
{
    const auto ch = [&](int c, int b) { return (c * alpha + b * (255 - alpha) + 127) / 255; };
    return qRgb(ch(qRed(colour), qRed(below)), ch(qGreen(colour), qGreen(below)),
                ch(qBlue(colour), qBlue(below)));
}

bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

QString name(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}
} // namespace

class TestE2ETranslucent : public QObject, public OverlaySuite
{
    Q_OBJECT
    QString m_clicks;
    QProcess m_compositor;
    // The mask's alpha at kOpacity, as the program works it out.
    static int maskAlpha() { return (kOpacity * 255 + 50) / 100; }

    void launch(App& app) { QVERIFY2(startWindow(app), "the overlay window did not appear"); }

    bool startCompositor()
    {
        dieWithParent(m_compositor);
        m_compositor.setProcessEnvironment(m_x.environment());
        m_compositor.setStandardOutputFile(QProcess::nullDevice());
        m_compositor.setStandardErrorFile(QProcess::nullDevice());
        m_compositor.start(QStringLiteral("xcompmgr"), {});
        if (!m_compositor.waitForStarted()) return false;
        // Still running a moment later: it found the extensions it needs and took the
        // screen. What it shows is waited for pixel by pixel.
        pause(300);
        return m_compositor.state() == QProcess::Running;
    }
    void stopCompositor() { endProcess(m_compositor); }

    // A click on the mask, which keeps it, then one in the opening: true once the window
    // underneath recorded a click.
    bool clickMaskThenOpening(QPoint onMask, QPoint inside)
    {
        m_x.click(onMask);
        pause(300);
        m_x.click(inside);
        return waitFor([&] { return !recordedClicks(m_clicks).isEmpty(); });
    }

    // Waits until `point` on the screen shows `expected` (within a small tolerance).
    bool waitForPixel(QPoint point, QRgb expected, QRgb* seen = nullptr) const
    {
        QRgb last = 0;
        const bool ok = waitFor([&] {
            const QImage img = m_x.framebuffer();
            if (img.isNull()) return false;
            last = img.pixel(point);
            return near(last, expected);
        });
        if (seen) *seen = last;
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        m_x.keepFramebufferFile = true;
        QVERIFY2(m_x.start(), "no X server with a window manager");
        QVERIFY2(!m_x.framebuffer().isNull(), "the server's framebuffer cannot be read");
        m_clicks = m_x.path(QStringLiteral("clicks.log"));
        QVERIFY(startUnderneath(m_x, m_underneath, m_clicks));
    }

    void init()
    {
        QFile::remove(m_clicks);
        // The framebuffer holds the pointer too: it is kept out of the way of the pixels read.
        m_x.moveMouse(QPoint(5, 795));
        QVERIFY(writeStartProfile(m_x, kWindow, [](QSettings& s) {
            storeTestOpening(s);
            s.setValue("Affichage/CacheOpacite", kOpacity);
        }));
    }
    void cleanup() { stopCompositor(); }

    // Under a compositing manager: the mask blended, the frame and the strip opaque, the
    // opening showing what lies below; clicks on the mask stay with it, those in the opening
    // go below. The manager stopped and started again: opaque, then blended again.
    void blendedUnderCompositor()
    {
        QVERIFY2(startCompositor(), "the compositing manager did not start");
        App app;
        launch(app);
        const QRgb blended = blend(kMaskBlue, maskAlpha(), kUnderneath);
        QRgb seen = 0;
        QVERIFY2(
            waitForPixel(panel(300, 100), blended, &seen),
            qPrintable(QStringLiteral("mask shows %1, not %2").arg(name(seen), name(blended))));
        const QImage img = m_x.framebuffer();
        QCOMPARE(img.pixel(panel(30, 80)), img.pixel(panel(300, 100))); // the whole cover
        QCOMPARE(img.pixel(panel(42, 80)), kFrameRed);                  // frame, opaque
        QCOMPARE(img.pixel(panel(170, 140)), kFrameRed);                // handle, opaque
        QCOMPARE(img.pixel(panel(60, 60)), kUnderneath);                // the opening
        QCOMPARE(img.pixel(stripBackground()), kWhite);                 // the strip, opaque

        // The manager goes away: the mask is opaque at once; it comes back: blended again.
        stopCompositor();
        QVERIFY2(waitForPixel(panel(300, 100), kMaskBlue, &seen),
                 qPrintable(QStringLiteral("without a manager the mask shows %1").arg(name(seen))));
        QVERIFY2(
            waitForPixel(panel(60, 60), kUnderneath, &seen),
            qPrintable(QStringLiteral("without a manager the opening shows %1").arg(name(seen))));
        QVERIFY2(startCompositor(), "the compositing manager did not start again");
        QVERIFY2(waitForPixel(panel(300, 100), blended, &seen),
                 qPrintable(QStringLiteral("mask shows %1 again").arg(name(seen))));

        // The handle dragged by (60, 20): the opening goes to (100, 50)-(220, 150); where it
        // was, the mask is blended again.
        m_x.drag(panel(168, 138), panel(228, 158), 30);
        m_x.moveMouse(QPoint(5, 795));
        QVERIFY2(waitForPixel(panel(200, 140), kUnderneath, &seen),
                 qPrintable(QStringLiteral("the moved opening shows %1").arg(name(seen))));
        QVERIFY2(waitForPixel(panel(60, 40), blended, &seen),
                 qPrintable(QStringLiteral("the old opening shows %1").arg(name(seen))));
        QCOMPARE(m_x.framebuffer().pixel(panel(102, 100)), kFrameRed);

        // Clicks: the mask's stay with it (the window underneath would log them), the
        // opening's go below.
        const QPoint inside = panel(200, 140);
        QVERIFY(clickMaskThenOpening(panel(60, 40), inside));
        QCOMPARE(recordedClicks(m_clicks), QList<QPoint>{inside});
    }

    // Started at full opacity (a window without an alpha channel), the opacity lowered in the
    // settings while the program runs: the mask is blended from then on, the opening still
    // shows and takes the clicks below, the mask keeps its own.
    void opacityLoweredWhileRunning()
    {
        QVERIFY(writeStartProfile(m_x, kWindow, [](QSettings& s) {
            storeTestOpening(s);
            s.setValue("Affichage/CacheOpacite", 100);
        }));
        QVERIFY2(startCompositor(), "the compositing manager did not start");
        App app;
        launch(app);
        QRgb seen = 0;
        QVERIFY2(waitForPixel(panel(300, 100), kMaskBlue, &seen), qPrintable(name(seen)));
        m_x.click(centreOf(&StripLayout::reglages));
        const qulonglong dlg = m_x.waitForWindow(QStringLiteral("^Options - Tavrel Quenor$"));
        QVERIFY2(dlg, "\"Réglages\" opened no settings window");
        m_x.xdotool({"windowactivate", "--sync", QString::number(dlg)});
        // The opacity is the last field, before OK: two steps back from the first.
        m_x.key(QStringLiteral("shift+Tab shift+Tab ctrl+a 5 0 Return"));
        QVERIFY(waitFor(
            [&] { return m_x.windows(QStringLiteral("^Options - Tavrel Quenor$")).isEmpty(); }));
        m_x.moveMouse(QPoint(5, 795));
        const QRgb blended = blend(kMaskBlue, maskAlpha(), kUnderneath);
        QVERIFY2(
            waitForPixel(panel(300, 100), blended, &seen),
            qPrintable(QStringLiteral("mask shows %1, not %2").arg(name(seen), name(blended))));
        QVERIFY2(waitForPixel(panel(60, 60), kUnderneath, &seen), qPrintable(name(seen)));
        QCOMPARE(m_x.framebuffer().pixel(panel(42, 80)), kFrameRed);
        const QPoint inside = panel(100, 80);
        QVERIFY(clickMaskThenOpening(panel(300, 100), inside));
        QCOMPARE(recordedClicks(m_clicks), QList<QPoint>{inside});
    }

    // The window's depth as the X server has it: 32 with an alpha channel, 24 without.
    int depthOf(qulonglong window) const
    {
        QByteArray info;
        if (!m_x.run(QStringLiteral("xwininfo"), {"-id", QString::number(window)}, &info)) return 0;
        for (const QByteArray& line : info.split('\n'))
            if (line.trimmed().startsWith("Depth:")) return line.trimmed().mid(6).trimmed().toInt();
        return 0;
    }

    void opaqueUnderCompositor_data()
    {
        QTest::addColumn<bool>("managerFirst");
        QTest::newRow("manager before the program") << true;
        QTest::newRow("manager started under the running program") << false;
    }
    // At full opacity under a compositing manager: the window has an alpha channel and paints
    // its opening with alpha 0 (the shape takes the mouse only), whether the manager was there
    // first or came while the program ran. The mask and the frame are opaque; the opening
    // shows what lies below before and after a drag, and a click in it reaches the window below.
    void opaqueUnderCompositor()
    {
        QFETCH(bool, managerFirst);
        QVERIFY(writeStartProfile(m_x, kWindow, [](QSettings& s) {
            storeTestOpening(s);
            s.setValue("Affichage/CacheOpacite", 100);
        }));
        if (managerFirst) QVERIFY2(startCompositor(), "the compositing manager did not start");
        App app;
        launch(app);
        QRgb seen = 0;
        QVERIFY2(waitForPixel(panel(300, 100), kMaskBlue, &seen), qPrintable(name(seen)));
        if (!managerFirst) {
            QCOMPARE(depthOf(m_win), 24);
            QVERIFY2(startCompositor(), "the compositing manager did not start");
        }
        // Made again with an alpha channel when the manager came: the same title, a new id.
        qulonglong win = 0;
        QVERIFY2(waitFor([&] {
                     const auto found = m_x.windows(QStringLiteral("^Tavrel Quenor"));
                     for (qulonglong id : found)
                         if (depthOf(id) == 32) win = id;
                     return win != 0;
                 }),
                 "the window has no alpha channel under the manager");
        QVERIFY2(waitForPixel(panel(60, 60), kUnderneath, &seen),
                 qPrintable(QStringLiteral("the opening shows %1").arg(name(seen))));
        QVERIFY2(waitForPixel(panel(300, 100), kMaskBlue, &seen), qPrintable(name(seen)));
        QImage img = m_x.framebuffer();
        QCOMPARE(img.pixel(panel(30, 80)), kMaskBlue);
        QCOMPARE(img.pixel(panel(42, 80)), kFrameRed);
        QCOMPARE(img.pixel(panel(170, 140)), kFrameRed);
        QCOMPARE(img.pixel(stripBackground()), kWhite);

        // The handle dragged by (60, 20): the opening goes to (100, 50)-(220, 150).
        m_x.drag(panel(168, 138), panel(228, 158), 30);
        m_x.moveMouse(QPoint(5, 795));
        QVERIFY2(waitForPixel(panel(200, 140), kUnderneath, &seen),
                 qPrintable(QStringLiteral("the moved opening shows %1").arg(name(seen))));
        QVERIFY2(waitForPixel(panel(60, 40), kMaskBlue, &seen),
                 qPrintable(QStringLiteral("the old opening shows %1").arg(name(seen))));
        img = m_x.framebuffer();
        // The whole moved opening, its frame and the mask beside it.
        for (int y = 56; y <= 144; y += 4)
            for (int x = 106; x <= 214; x += 4)
                QVERIFY2(near(img.pixel(panel(x, y)), kUnderneath),
                         qPrintable(QStringLiteral("(%1, %2) of the moved opening shows %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(name(img.pixel(panel(x, y))))));
        QCOMPARE(img.pixel(panel(102, 100)), kFrameRed);
        QCOMPARE(img.pixel(panel(230, 100)), kMaskBlue);

        const QPoint inside = panel(200, 140);
        QVERIFY(clickMaskThenOpening(panel(60, 40), inside));
        QCOMPARE(recordedClicks(m_clicks), QList<QPoint>{inside});
    }

    // A manager that starts while the window is minimised: the window, made again with an
    // alpha channel, stays minimised, and comes back from there see-through.
    void managerStartsUnderMinimisedWindow()
    {
        QVERIFY(writeStartProfile(m_x, kWindow, [](QSettings& s) {
            storeTestOpening(s);
            s.setValue("Affichage/CacheOpacite", 100);
        }));
        App app;
        launch(app);
        QRgb seen = 0;
        QVERIFY2(waitForPixel(panel(300, 100), kMaskBlue, &seen), qPrintable(name(seen)));
        QCOMPARE(depthOf(m_win), 24);
        m_x.click(centreOf(&StripLayout::minimiser));
        QVERIFY(waitFor([&] { return m_x.windows(QStringLiteral("^Tavrel Quenor")).isEmpty(); }));
        QVERIFY2(startCompositor(), "the compositing manager did not start");

        // Every window of that title, shown or not.
        const auto remade = [&] {
            QByteArray out;
            m_x.xdotool({"search", "--name", "^Tavrel Quenor"}, &out);
            for (const QByteArray& line : out.split('\n'))
                if (const qulonglong id = line.trimmed().toULongLong(); id && depthOf(id) == 32)
                    return id;
            return qulonglong(0);
        };
        qulonglong win = 0;
        QVERIFY2(waitFor([&] { return (win = remade()) != 0; }),
                 "no window with an alpha channel once the manager came");
        QByteArray state;
        QVERIFY2(waitFor([&] {
                     return m_x.run(QStringLiteral("xprop"),
                                    {"-id", QString::number(win), "WM_STATE"}, &state) &&
                            state.contains("Iconic");
                 }),
                 qPrintable(QStringLiteral("the window made again is not minimised: ") +
                            QString::fromLatin1(state)));
        QVERIFY(m_x.windows(QStringLiteral("^Tavrel Quenor")).isEmpty());

        m_x.xdotool({"windowactivate", QString::number(win)});
        QVERIFY(waitFor([&] { return !m_x.windows(QStringLiteral("^Tavrel Quenor")).isEmpty(); }));
        m_x.moveMouse(QPoint(5, 795));
        QVERIFY2(waitForPixel(panel(300, 100), kMaskBlue, &seen), qPrintable(name(seen)));
        QVERIFY2(waitForPixel(panel(60, 60), kUnderneath, &seen),
                 qPrintable(QStringLiteral("the opening shows %1").arg(name(seen))));
        QCOMPARE(m_x.framebuffer().pixel(panel(42, 80)), kFrameRed);
    }

    // No compositing manager: the mask is opaque whatever the opacity, clicks as always.
    void opaqueWithoutCompositor()
    {
        App app;
        launch(app);
        QRgb seen = 0;
        QVERIFY2(waitForPixel(panel(300, 100), kMaskBlue, &seen), qPrintable(name(seen)));
        QVERIFY2(waitForPixel(panel(60, 60), kUnderneath, &seen), qPrintable(name(seen)));
        const QImage img = m_x.framebuffer();
        QCOMPARE(img.pixel(panel(30, 80)), kMaskBlue);
        QCOMPARE(img.pixel(panel(42, 80)), kFrameRed);
        const QPoint inside = panel(100, 80);
        QVERIFY(clickMaskThenOpening(panel(300, 100), inside));
        QCOMPARE(recordedClicks(m_clicks), QList<QPoint>{inside});
    }

    void cleanupTestCase() { stopCompositor(); }
};

TAVREL_E2E_MAIN(TestE2ETranslucent)
#include "tst_e2e_translucent.moc"
