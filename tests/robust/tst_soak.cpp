// A long run of random user actions on the main window: pointer moves, presses and drags
// anywhere (the opening's handle and edges included), clicks on the buttons, arrow keys, mode
// changes through the lists, resizes, maximise and restore, the settings dialog and the about
// box opened and closed. Nothing may crash, the shape must keep following the visible panel,
// and memory must stay flat once warmed up.
//
// TAVREL_SOAK_ACTIONS sets the number of actions (default 3000; 20000 for the long run),
// TAVREL_SOAK_SEED the generator's seed (printed, so that a failing run can be replayed).
#include "app/application.h"
#include "core/geometry.h"
#include "modes/axespanel.h"
#include "modes/maskpanel.h"
#include "modes/timelinepanel.h"
#include "overlay/overlaywindow.h"
#include "quietplatform.h"
#include "testmain.h"

#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#if defined(__SANITIZE_ADDRESS__)
#define TAVREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVREL_ASAN 1
#endif
#endif
#ifdef TAVREL_ASAN
// From the sanitizer runtime (its header does not come with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace
{
long long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Heap in use, apart from what the allocator holds back.
long long liveHeapKb()
{
#ifdef TAVREL_ASAN
    return (long long)(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return (long long)(mallinfo2().uordblks / 1024);
#endif
}

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok && v > 0 ? v : fallback;
}
} // namespace

class TestSoak : public QObject
{
    Q_OBJECT

    OverlayWindow* m_dlg = nullptr;
    QRandomGenerator m_rng;
    int m_modals = 0;
    int m_openingDrags = 0; // drags that moved or sized the opening

    int pick(int n) { return int(m_rng.bounded(n)); }
    QWindow* window() const { return m_dlg->windowHandle(); }

    QPoint anywhere() { return QPoint(pick(m_dlg->width()), pick(m_dlg->height())); }
    // A point on the visible mask panel's opening: its handle, an edge or a corner.
    QPoint onOpening()
    {
        const MaskPanel* cache = m_dlg->maskPanel();
        if (!cache->isVisible()) return anywhere();
        const QRect o = mask::normalised(cache->opening());
        const QRect h = mask::handle(cache->opening());
        const long long xs[] = {o.left(), o.right(), (o.left() + geometry::rightEdge(o)) / 2,
                                h.left() + 10LL};
        const long long ys[] = {o.top(), o.bottom(), (o.top() + geometry::bottomEdge(o)) / 2,
                                h.top() + 10LL};
        const int i = pick(4);
        const QPoint local(int(std::clamp<long long>(xs[i] + pick(5) - 2, 0, cache->width() - 1)),
                           int(std::clamp<long long>(ys[i == 3 ? 3 : pick(3)] + pick(5) - 2, 0,
                                                     cache->height() - 1)));
        return cache->mapTo(m_dlg, local);
    }
    QPoint centreOf(const QWidget* w) const { return w->mapTo(m_dlg, w->rect().center()); }

    void drag()
    {
        const QRect before = m_dlg->maskPanel()->opening();
        const QPoint start = pick(3) ? onOpening() : anywhere();
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, start);
        QPoint p = start;
        for (int i = 0, n = 1 + pick(5); i < n; ++i) {
            p += QPoint(pick(41) - 20, pick(41) - 20);
            QTest::mouseMove(window(), p);
        }
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, p);
        if (m_dlg->maskPanel()->opening() != before) ++m_openingDrags;
    }

    void clickButton()
    {
        QList<QWidget*> buttons{&m_dlg->maximiseButton(), &m_dlg->restoreButton(),
                                &m_dlg->minimiseButton()};
        if (m_dlg->axesPanel()->isVisible())
            buttons += {&m_dlg->axesPanel()->widerButton(), &m_dlg->axesPanel()->narrowerButton(),
                        &m_dlg->axesPanel()->lockButton()};
        QWidget* b = buttons[pick(int(buttons.size()))];
        if (!b->isVisible()) return;
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(b));
    }

    void changeMode()
    {
        PictureList& combo =
            pick(2) || !m_dlg->axesList().isVisible() ? m_dlg->modeList() : m_dlg->axesList();
        const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End};
        combo.setFocus(Qt::MouseFocusReason);
        QTest::keyClick(&combo, keys[pick(4)]);
    }

    // A modal box of the window, opened by its button and closed again once shown.
    void modal(bool settings)
    {
        ++m_modals;
        const bool accept = pick(2);
        QTimer::singleShot(0, m_dlg, [accept] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                accept ? d->accept() : d->reject();
        });
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier,
                          centreOf(settings ? static_cast<QWidget*>(&m_dlg->settingsButton())
                                            : &m_dlg->aboutButton()));
    }

    void keepReachable()
    {
        // Brought back from the taskbar.
        if (m_dlg->isMinimized()) m_dlg->showNormal();
        // Moving the window by its background follows a pointer the test does not move with
        // the window: keep it where the pointer can reach it.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (!m_dlg->geometry().intersects(screen.adjusted(50, 50, -50, -50)))
            m_dlg->move(screen.topLeft());
    }

    void act()
    {
        const int a = pick(1000);
        if (a < 300) {
            QTest::mouseMove(window(), anywhere());
        } else if (a < 550) {
            drag();
        } else if (a < 650) {
            clickButton();
        } else if (a < 800) {
            const Qt::Key arrows[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
            if (pick(4) == 0) m_dlg->currentPanel()->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(window(), arrows[pick(4)]);
        } else if (a < 900) {
            changeMode();
        } else if (a < 970) {
            const QSize min = m_dlg->minimumSize();
            m_dlg->resize(min.width() + pick(700), min.height() + pick(500));
        } else if (a < 985) {
            modal(true);
        } else {
            modal(false);
        }
        QCoreApplication::processEvents();
        keepReachable();
    }

    void checkShape(int step)
    {
        QCoreApplication::processEvents();
        QVERIFY2(m_dlg->isVisible(), qPrintable(QStringLiteral("closed at action %1").arg(step)));
        const ModePanel* panel = m_dlg->currentPanel();
        QVERIFY(panel && panel->isVisible());
        // The shape as it is now, before anything below could bring the panel up to date.
        const QRegion mask = m_dlg->mask();
        const QRegion key = panel->keyRegion();
        const QImage& image = panel->backingImage();
        QCOMPARE(image.size(), panel->size());
        QVERIFY2(key == scanKeyRegion(image, image.rect()),
                 qPrintable(QStringLiteral("key region off its picture at action %1").arg(step)));
        const QRegion expected =
            QRegion(m_dlg->rect()) - key.intersected(panel->rect()).translated(panel->pos());
        QVERIFY2(mask == expected, qPrintable(QStringLiteral("shape off at action %1").arg(step)));
    }

private slots:
    void initTestCase() { tavrel_test::quietPlatform(); }

    void randomActions()
    {
        const int actions = envInt("TAVREL_SOAK_ACTIONS", 3000);
        const quint32 seed = quint32(envInt("TAVREL_SOAK_SEED", 20090101));
        const int warmUp = actions / 10;
        qInfo("soak: %d actions, seed %u (TAVREL_SOAK_SEED to replay)", actions, seed);
        m_rng.seed(seed);

        Application app;
        app.openProfile(QStringLiteral("Quenor"));
        app.loadSettings();
        OverlayWindow dlg(app.settings());
        app.attachMainWindow(dlg);
        m_dlg = &dlg;
        app.setMainWindow(&dlg);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        QTRY_VERIFY(dlg.currentPanel() != nullptr);

        long long rssWarm = -1, heapWarm = -1;
        for (int i = 1; i <= actions; ++i) {
            act();
            if (QTest::currentTestFailed()) return;
            if (i % 100 == 0 || i == actions) {
                checkShape(i);
                if (QTest::currentTestFailed()) return;
            }
            if (i % std::max(1, actions / 10) == 0)
                qInfo("soak: %d actions, resident %lld kB, live heap %lld kB", i, residentKb(),
                      liveHeapKb());
            if (i == warmUp) {
                rssWarm = residentKb();
                heapWarm = liveHeapKb();
            }
        }
        const long long rssEnd = residentKb(), heapEnd = liveHeapKb();
        qInfo("soak: %d modal boxes, %d drags of the opening; resident %lld kB after warm-up, %lld "
              "kB at the end; "
              "live heap %lld kB, %lld kB",
              m_modals, m_openingDrags, rssWarm, rssEnd, heapWarm, heapEnd);
        QVERIFY(m_modals > 0);
        QVERIFY(m_openingDrags > 0);

        // Ends the normal way and saves.
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(&dlg.quitButton()));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        app.setMainWindow(nullptr);
        app.saveSettings();
        m_dlg = nullptr;

        constexpr long long kGrowthKb = 20 * 1024;
        QVERIFY2(heapEnd - heapWarm <= kGrowthKb,
                 qPrintable(QStringLiteral("live heap grew by %1 kB").arg(heapEnd - heapWarm)));
#ifndef TAVREL_ASAN
        // (Under the sanitizer freed blocks wait in its quarantine and count as resident.)
        QVERIFY2(rssEnd - rssWarm <= kGrowthKb,
                 qPrintable(QStringLiteral("resident memory grew by %1 kB").arg(rssEnd - rssWarm)));
#endif
    }
};

TAVREL_TEST_MAIN(TestSoak)
#include "tst_soak.moc"
