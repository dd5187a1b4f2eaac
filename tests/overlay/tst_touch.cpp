// A finger on the overlay, through Qt's own touch events sent to the real windows: what the
// mouse does there, a finger does too. Run on the offscreen platform, and on a real X
// server (tests/e2e/tst_e2e_touch.cpp runs this program there), where the window manager
// takes part in a drag.
#include "app/application.h"
#include "core/settings.h"
#include "modes/axespanel.h"
#include "modes/maskpanel.h"
#include "options/colourbutton.h"
#include "options/colourpalette.h"
#include "options/settingsdialog.h"
#include "overlay/overlaylayout.h"
#include "overlay/overlaywindow.h"
#include "testmain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointingDevice>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QTest>
#include <QTimer>
#include <memory>

class TouchSuite : public QObject
{
    Q_OBJECT
    std::unique_ptr<Application> m_app;
    std::unique_ptr<OverlayWindow> m_window;
    QPointingDevice* m_finger = QTest::createTouchDevice();
    int m_nextId = 0;

    // The opening, in panel coordinates (upright).
    static constexpr QRect kOpening = QRect(40, 30, 120, 100);

    // A tap (or a drag along `path`) of a new finger on `widget`'s window; points are in
    // `widget`'s coordinates, each step delivered and handled before the next.
    void touch(QWidget* widget, const QList<QPoint>& path)
    {
        QWidget* top = widget->window();
        // The finger moves over the screen: a window it drags moves under it.
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        const auto at = [&](QPoint p) { return top->mapFromGlobal(origin + p); };
        const int id = m_nextId++;
        QTest::touchEvent(top, m_finger).press(id, at(path.first()), top);
        for (qsizetype i = 1; i < path.size(); ++i) {
            // In small steps, as a finger's events come.
            const QPoint from = path[i - 1], to = path[i];
            for (int s = 1; s <= 4; ++s)
                QTest::touchEvent(top, m_finger).move(id, at(from + (to - from) * s / 4), top);
        }
        QTest::touchEvent(top, m_finger).release(id, at(path.last()), top);
        QCoreApplication::processEvents();
    }
    void tap(QWidget* widget, QPoint p) { touch(widget, {p}); }

private slots:
    void init()
    {
        m_app = std::make_unique<Application>();
        m_app->openProfile(QStringLiteral("Quenor"));
        m_app->loadSettings();
        m_app->settings().setOpening(kOpening);
        m_window = std::make_unique<OverlayWindow>(m_app->settings());
        m_window->move(120, 100); // placed by the program, as the stored placement does
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_window->currentPanel() == m_window->maskPanel());
        QTRY_VERIFY(!m_window->maskPanel()->handle().isEmpty());
        QTRY_COMPARE(m_window->pos(), QPoint(120, 100));
    }
    void cleanup()
    {
        m_window.reset();
        m_app.reset();
    }

    // A finger drag of the opening's handle moves the opening by the finger's travel, one on
    // an edge or a corner moves that edge or corner, one outside it changes nothing.
    void dragOpening_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<QRect>("expected");
        const QRect o = kOpening;
        const QPoint handle = mask::handle(o).center();
        QTest::newRow("handle") << handle << QPoint(37, 21) << o.translated(37, 21);
        QTest::newRow("handle back") << handle << QPoint(-25, -13) << o.translated(-25, -13);
        QTest::newRow("bottom edge")
            << QPoint(o.center().x(), o.bottom() - 1) << QPoint(9, 26) << o.adjusted(0, 0, 0, 26);
        QTest::newRow("left edge")
            << QPoint(o.left() + 1, o.center().y()) << QPoint(-17, 5) << o.adjusted(-17, 0, 0, 0);
        QTest::newRow("top right corner")
            << QPoint(o.right() - 1, o.top() + 1) << QPoint(14, -8) << o.adjusted(0, -8, 14, 0);
        QTest::newRow("mask") << QPoint(o.right() + 30, o.top() + 10) << QPoint(20, 20) << o;
    }
    void dragOpening()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, travel);
        QFETCH(QRect, expected);
        MaskPanel* panel = m_window->maskPanel();
        touch(panel, {from, from + travel});
        QCOMPARE(mask::normalised(panel->opening()), expected);
        QVERIFY(!panel->isDragging());
        // The shape follows: the see-through part is where the opening now is.
        const QRect inner =
            mask::inner(expected, m_app->settings().integer(Settings::BorderThickness));
        const QPoint in = panel->mapTo(m_window.get(), inner.center());
        QTRY_VERIFY(!m_window->mask().contains(in));
    }

    // A finger on the strip's own background drags the window by the finger's travel.
    void dragWindowByStrip()
    {
        OverlayWindow& w = *m_window;
        QPoint grip;
        for (int x = w.width() / 2; x < w.width() && grip.isNull(); ++x)
            for (int y = kSizingBorder; y < w.maskPanel()->y() && grip.isNull(); ++y)
                if (!w.childAt(x, y) && !borderEdgesAt(w.size(), QPoint(x, y))) grip = QPoint(x, y);
        QVERIFY(!grip.isNull());
        const QPoint start = w.pos();
        const QPoint travel(63, 41);
        touch(&w, {grip, grip + travel});
        QTRY_COMPARE(w.pos(), start + travel);
        // Lifted, the finger drags nothing more.
        tap(&w, grip);
        QTest::qWait(100);
        QCOMPARE(w.pos(), start + travel);
    }

    // A finger on the border or on the size grip sizes the window by the finger's travel.
    void sizeWindow_data()
    {
        QTest::addColumn<bool>("grip");
        QTest::addColumn<QPoint>("travel");
        QTest::addColumn<QSize>("growth");
        QTest::newRow("bottom border") << false << QPoint(5, 37) << QSize(0, 37);
        QTest::newRow("size grip") << true << QPoint(23, 31) << QSize(23, 31);
    }
    void sizeWindow()
    {
        QFETCH(bool, grip);
        QFETCH(QPoint, travel);
        QFETCH(QSize, growth);
        OverlayWindow& w = *m_window;
        QWidget* on = grip ? static_cast<QWidget*>(w.sizeGrip()) : &w;
        const QPoint from = grip ? on->rect().center() : QPoint(w.width() / 2, w.height() - 1);
        if (!grip) QCOMPARE(borderEdgesAt(w.size(), from), Qt::BottomEdge);
        const QRect before = w.geometry();
        touch(on, {from, from + travel});
        QTRY_COMPARE(w.size(), before.size() + growth);
        QCOMPARE(w.pos(), before.topLeft());
    }

    // A tap on "Maximiser" maximises; one on "Restaurer" then restores.
    void tapMaximise()
    {
        OverlayWindow& w = *m_window;
        const QRect before = w.geometry();
        tap(&w.maximiseButton(), QPoint(5, 5));
        QTRY_VERIFY(w.isOwnMaximised());
        QTRY_COMPARE(w.geometry(), w.screen()->availableGeometry());
        QTRY_VERIFY(w.restoreButton().isVisible());
        tap(&w.restoreButton(), QPoint(5, 5));
        QTRY_VERIFY(!w.isOwnMaximised());
        QTRY_COMPARE(w.geometry(), before);
    }

    // A tap opens the first list and a tap in it chooses "Mode Repère": the axes show.
    void tapList()
    {
        OverlayWindow& w = *m_window;
        PictureList& list = w.modeList();
        tap(&list, list.rect().center());
        QAbstractItemView* view = list.view();
        QTRY_VERIFY(view->isVisible());
        const int row = list.findText(QStringLiteral("Mode Rep\u00E8re"));
        QVERIFY(row > 0);
        const QRect item = view->visualRect(list.model()->index(row, 0));
        QVERIFY(!item.isEmpty());
        tap(view->viewport(), item.center());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(list.currentIndex(), row);
        QTRY_VERIFY(w.currentPanel() == static_cast<ModePanel*>(w.axesPanel()));
        QVERIFY(w.axesList().isVisible());
    }

    // The settings dialog by finger: a colour of the palette is tapped, then "OK"; the colour
    // is the mask's.
    void tapSettingsAndPalette()
    {
        OverlayWindow& w = *m_window;
        const QColor wanted = g_colourTable[10].colour;
        QVERIFY(m_app->settings().look().maskColour != wanted);
        bool reached = false;
        // Once the dialog is up (a finger's press opens nothing: its lifting does).
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dlg = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            poll.stop();
            if (!QTest::qWaitForWindowExposed(dlg)) return dlg->reject();
            ColourButton* mask = dlg->colourButton(SettingsDialog::Colour::Mask);
            tap(mask, mask->rect().center());
            ColourPalette* palette = mask->popup();
            if (!palette || !QTest::qWaitForWindowExposed(palette)) return dlg->reject();
            tap(palette, palette->popupLayout().cell(10).center());
            if (mask->isPopupOpen() || mask->colour() != wanted) return dlg->reject();
            reached = true;
            tap(dlg->okButton(), dlg->okButton()->rect().center());
            if (dlg->isVisible()) dlg->reject();
        });
        poll.start();
        tap(&w.settingsButton(), QPoint(5, 5));
        QVERIFY(reached);
        QCOMPARE(m_app->settings().look().maskColour, wanted);
    }
};

TAVREL_TEST_MAIN(TouchSuite)
#include "tst_touch.moc"
