// How the window leaves its see-through pixels out, for each kind of display: cut by its shape
// where nobody composites, painted with alpha 0 with the shape as its input only wherever a
// compositor draws it, at every opacity; a compositing manager that comes remakes a window
// without an alpha channel with one, one that goes gives the mask its full colour back.
// What a compositor then shows on screen is checked end to end (tests/e2e).
#include "core/settings.h"
#include "modes/maskpanel.h"
#include "overlay/keyshape.h"
#include "overlay/seethrough.h"
#include "testmain.h"

#include <QBackingStore>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <memory>

Q_DECLARE_METATYPE(SeeThrough::Display)

namespace
{
const QRect kOpening(40, 30, 120, 100);

void mouse(QWidget* w, QEvent::Type t, QPoint p, Qt::MouseButton b, Qt::MouseButtons held)
{
    QMouseEvent e(t, QPointF(p), w->mapToGlobal(QPointF(p)), b, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}
} // namespace

class TestSeeThrough : public QObject
{
    Q_OBJECT

    // A window with a mask panel at (10, 20) and the see-through watching them.
    struct Fixture {
        Settings settings;
        QWidget window{nullptr, Qt::FramelessWindowHint};
        MaskPanel* mask = nullptr;
        KeyShape* shape = nullptr;
        std::unique_ptr<SeeThrough> seeThrough;

        Fixture(SeeThrough::Display display, int opacity, bool managerRuns)
        {
            settings.setMaskOpacity(opacity);
            window.resize(400, 300);
            mask = new MaskPanel(settings, &window);
            mask->setGeometry(10, 20, 380, 260);
            mask->setOpening(kOpening);
            mask->show(); // a panel starts hidden, as the window shows one at a time
            shape = new KeyShape(&window);
            shape->addPanel(mask);
            seeThrough = std::make_unique<SeeThrough>(window, *shape, *mask, settings, display);
            if (managerRuns) seeThrough->followManager(true);
        }
        bool show()
        {
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)) return false;
            mask->redraw(true);
            QCoreApplication::processEvents();
            return true;
        }
        // A point of the window, given in the panel's coordinates.
        QPoint inWindow(QPoint p) const { return p + mask->pos(); }
        // What the window's own buffer holds of the panel, where repaints land.
        QImage shown()
        {
            // Repaints come as posted requests, some posted while others are handled.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QBackingStore* store = window.backingStore();
            if (!store || store->paintDevice()->devType() != QInternal::Image) return {};
            return static_cast<const QImage*>(store->paintDevice())
                ->copy(QRect(mask->pos(), mask->size()));
        }
        QRgb shown(QPoint inPanel) { return shown().pixel(inPanel); }
        bool hasAlphaChannel() const
        {
            return window.windowHandle() &&
                   window.windowHandle()->requestedFormat().alphaBufferSize() > 0;
        }
    };

private slots:
    void methodForEachDisplay_data()
    {
        QTest::addColumn<SeeThrough::Display>("display");
        QTest::addColumn<bool>("managerRuns");
        QTest::addColumn<int>("opacity");
        QTest::addColumn<bool>("composited");
        QTest::addColumn<int>("maskAlpha");
        using D = SeeThrough::Display;
        QTest::newRow("X11 alone, full opacity") << D::X11 << false << 100 << false << 255;
        QTest::newRow("X11 alone, half opacity") << D::X11 << false << 50 << false << 255;
        QTest::newRow("X11 with a manager, full opacity") << D::X11 << true << 100 << true << 255;
        QTest::newRow("X11 with a manager, half opacity") << D::X11 << true << 50 << true << 128;
        QTest::newRow("XWayland, full opacity") << D::XWayland << false << 100 << true << 255;
        QTest::newRow("XWayland, 30 %") << D::XWayland << false << 30 << true << 77;
        QTest::newRow("Wayland, full opacity") << D::Wayland << false << 100 << true << 255;
        QTest::newRow("offscreen, half opacity") << D::Other << false << 50 << false << 255;
    }
    // Composited: an alpha channel, the mask's alpha from the opacity, no cut of the picture
    // (the opening shows by its alpha); otherwise the window is cut by its shape, opaque.
    void methodForEachDisplay()
    {
        QFETCH(SeeThrough::Display, display);
        QFETCH(bool, managerRuns);
        QFETCH(int, opacity);
        QFETCH(bool, composited);
        QFETCH(int, maskAlpha);
        Fixture f(display, opacity, managerRuns);
        QVERIFY(f.show());
        QCOMPARE(f.seeThrough->isComposited(), composited);
        QCOMPARE(f.window.testAttribute(Qt::WA_TranslucentBackground), composited);
        QCOMPARE(f.hasAlphaChannel(), composited);
        QCOMPARE(f.mask->maskAlpha(), maskAlpha);
        const QPoint inOpening = f.inWindow(kOpening.center());
        const QPoint onMask = f.inWindow(QPoint(300, 200));
        if (composited) {
            QVERIFY2(f.window.mask().isEmpty(), "the picture is cut although a compositor draws");
        } else {
            QVERIFY(!f.window.mask().contains(inOpening));
            QVERIFY(f.window.mask().contains(onMask));
        }
        // The opening's pixels painted transparent (the offscreen buffer, without an alpha
        // channel of its own, shows them black), never in the key colour, only composited.
        const QRgb opening = f.shown(kOpening.center());
        QCOMPARE((opening & 0xFFFFFF) == 0, composited);
    }

    // A manager starts under a shown window without an alpha channel: it is made again with
    // one, where it was and shown; the mask takes its opacity. The manager stops: the mask is
    // opaque and cut by the shape again, the window kept as it is.
    void managerStartsAndStops()
    {
        Fixture f(SeeThrough::Display::X11, 60, false);
        f.window.move(50, 60);
        QVERIFY(f.show());
        QVERIFY(!f.hasAlphaChannel());
        const QRect where = f.window.geometry();
        const QPoint inOpening = f.inWindow(kOpening.center());
        QVERIFY(!f.window.mask().contains(inOpening));

        f.seeThrough->followManager(true);
        QVERIFY(f.seeThrough->isComposited());
        QVERIFY(f.hasAlphaChannel());
        QVERIFY(f.window.isVisible());
        QCOMPARE(f.window.geometry(), where);
        QCOMPARE(f.mask->maskAlpha(), mask::coverAlpha(60));
        QVERIFY(f.window.mask().isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        f.mask->redraw(true);
        QCOMPARE(f.shown(kOpening.center()) & 0xFFFFFF, 0u);
        const WId remade = f.window.winId();

        f.seeThrough->followManager(false);
        QVERIFY(!f.seeThrough->isComposited());
        QCOMPARE(f.mask->maskAlpha(), 255);
        QCOMPARE(f.window.winId(), remade);
        // Cut by the shape again: a window with an alpha channel is cut as a native one.
        const QRegion cut = f.window.windowHandle()->mask();
        QVERIFY(!cut.contains(inOpening));
        QVERIFY(cut.contains(f.inWindow(QPoint(300, 200))));
        // The opacity changed while none runs: still opaque.
        f.settings.setMaskOpacity(40);
        QCoreApplication::processEvents();
        QCOMPARE(f.mask->maskAlpha(), 255);
        f.seeThrough->followManager(true);
        QCOMPARE(f.mask->maskAlpha(), mask::coverAlpha(40));
        QCOMPARE(f.window.winId(), remade);
    }

    // A manager that comes while the window is minimised or hidden leaves it so.
    void managerStartsUnderMinimisedOrHidden_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("minimised") << true;
        QTest::newRow("hidden") << false;
    }
    void managerStartsUnderMinimisedOrHidden()
    {
        QFETCH(bool, minimised);
        Fixture f(SeeThrough::Display::X11, 100, false);
        QVERIFY(f.show());
        if (minimised)
            f.window.showMinimized();
        else
            f.window.hide();
        QCoreApplication::processEvents();
        f.seeThrough->followManager(true);
        QCoreApplication::processEvents();
        QVERIFY(f.hasAlphaChannel());
        QCOMPARE(f.window.isVisible(), minimised);
        QCOMPARE(f.window.isMinimized(), minimised);
        QCOMPARE(f.window.windowHandle()->windowState(),
                 minimised ? Qt::WindowMinimized : Qt::WindowNoState);
    }

    // The opening dragged in a composited window: where it now is, its pixels are painted
    // transparent again (no stale picture of the mask or the frame stays in it); where it was,
    // the mask is back.
    void draggedOpeningRepaintedTransparent()
    {
        Fixture f(SeeThrough::Display::XWayland, 100, false);
        QVERIFY(f.show());
        const QRgb cover = f.shown(QPoint(300, 200));
        QVERIFY((cover & 0xFFFFFF) != 0);
        // By its handle, in ten steps, each shown before the next.
        const QPoint grip = mask::handle(kOpening).center();
        mouse(f.mask, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
        for (int step = 1; step <= 10; ++step) {
            mouse(f.mask, QEvent::MouseMove, grip + QPoint(9 * step, 6 * step), Qt::NoButton,
                  Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        mouse(f.mask, QEvent::MouseButtonRelease, grip + QPoint(90, 60), Qt::LeftButton,
              Qt::NoButton);
        const QRect moved = kOpening.translated(90, 60);
        QCOMPARE(f.mask->opening(), moved);
        const int t = f.settings.integer(Settings::BorderThickness);
        const QRect inner = mask::inner(moved, t);
        const QImage img = f.shown();
        QVERIFY(!img.isNull());
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x)
                QVERIFY2((img.pixel(x, y) & 0xFFFFFF) == 0,
                         qPrintable(QStringLiteral("(%1, %2) of the moved opening shows %3")
                                        .arg(x)
                                        .arg(y)
                                        .arg(img.pixel(x, y), 0, 16)));
        QCOMPARE(img.pixel(kOpening.topLeft() + QPoint(t + 2, t + 2)), cover);
    }
};

TAVREL_TEST_MAIN(TestSeeThrough)
#include "tst_seethrough.moc"
