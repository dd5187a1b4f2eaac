/*
 * Checks that hiding, showing and toggling a window through OverlayVisibility keep its rectangle
 * and size state, and that a modal dialog can be brought forward with its owner. Each test builds
 * its own Fixture, whose WindowSizing puts the window in a size state before OverlayVisibility
 * hides or shows it. Two of the tests run once per row of their data functions. Events are
 * processed between steps, so that a state change has taken hold before the next call or check
 * depends on it.
 */
#include "overlay/overlayvisibility.h"
#include "overlay/showwindow.h"
#include "overlay/windowsizing.h"
#include "testmain.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

class TestOverlayVisibility : public QObject
{
    Q_OBJECT

    // A plain window, shown, with its own sizing on Qt's screens and its hiding.
    struct Fixture {
        // Declared first because the two members below are constructed with a reference to it;
        // being destroyed in reverse order, they also go before the window does.
        QWidget window{nullptr, Qt::FramelessWindowHint};
        WindowSizing sizing{window, [] { return currentScreenAreas(); }};
        OverlayVisibility visibility{window, sizing};

        bool show(const QRect& at) { return showWindowAt(window, at); }
    };

private slots:
    // Hidden and shown again, the window is where it was, in the same size state; one hidden
    // while minimised comes back restored, as from the taskbar. Shown, the toggle hides it.
    void hideShowKeepsPlacement_data()
    {
        QTest::addColumn<QString>("state");
        // Names the call that brings the window back. An empty value matches no named branch and
        // ends in bringToFront().
        QTest::addColumn<QString>("showBy");
        QTest::newRow("normal, shown again") << "normal"
                                             << "setHidden";
        QTest::newRow("normal, toggled") << "normal"
                                         << "toggle";
        QTest::newRow("normal, brought to front") << "normal"
                                                  << "bringToFront";
        QTest::newRow("own maximised, shown again") << "maximised"
                                                    << "setHidden";
        QTest::newRow("own maximised, brought to front") << "maximised"
                                                         << "bringToFront";
        QTest::newRow("own maximised, without focus") << "maximised"
                                                      << "showWithoutFocus";
        QTest::newRow("minimised, shown again") << "minimised"
                                                << "setHidden";
        QTest::newRow("minimised, toggled") << "minimised"
                                            << "toggle";
        QTest::newRow("minimised, not hidden, brought to front") << "minimised"
                                                                 << "";
        QTest::newRow("minimised, not hidden, toggled") << "minimised"
                                                        << "toggle, not hidden";
    }
    void hideShowKeepsPlacement()
    {
        QFETCH(QString, state);
        QFETCH(QString, showBy);
        Fixture f;
        const QRect normal(60, 50, 420, 330);
        QVERIFY(f.show(normal));
        if (state == u"maximised") f.sizing.apply(SizeCommand::Maximise);
        if (state == u"minimised") f.sizing.apply(SizeCommand::Minimise);
        QCoreApplication::processEvents();
        // A minimised window is expected at the normal rectangle, since it must come back
        // restored. The maximised case relies on (60, 50) lying on the primary screen, whose
        // available area is compared.
        const QRect expected =
            state == u"maximised" ? QGuiApplication::primaryScreen()->availableGeometry() : normal;

        // "toggle, not hidden" is left unhidden by its ending, yet still reaches toggle() below by
        // its beginning. That row shows that toggling a minimised window brings it back instead of
        // hiding it.
        const bool hides = !showBy.isEmpty() && !showBy.endsWith(u"not hidden");
        if (hides) {
            f.visibility.setHidden(true);
            QVERIFY(f.visibility.isHidden());
            QVERIFY(!f.window.isVisible());
            QCoreApplication::processEvents();
            f.visibility.setHidden(true); // twice is once
            QVERIFY(!f.window.isVisible());
            // Read after the second hide, so a repeat that replaced the kept rectangle would show
            // here. A window hidden while minimised reports a null rectangle.
            QCOMPARE(f.visibility.shownGeometry(), state == u"minimised" ? QRect() : expected);
        }
        if (showBy == u"setHidden")
            f.visibility.setHidden(false);
        else if (showBy.startsWith(u"toggle"))
            f.visibility.toggle();
        else if (showBy == u"showWithoutFocus")
            f.visibility.showWithoutFocus();
        else
            f.visibility.bringToFront();
        QCoreApplication::processEvents();
        QVERIFY(!f.visibility.isHidden());
        QVERIFY(f.window.isVisible());
        QVERIFY(!f.window.isMinimized());
        QCOMPARE(f.window.geometry(), expected);
        QCOMPARE(f.sizing.isMaximised(), state == u"maximised");
        QVERIFY(!f.visibility.shownGeometry().isValid()); // nothing left to put back

        f.visibility.toggle();
        QVERIFY(f.visibility.isHidden());
        QVERIFY(!f.window.isVisible());
    }

    // Shown without the focus, the window is mapped as one that takes none, and takes it
    // again once it shows.
    void showWithoutFocusTakesFocusAgainAfter()
    {
        Fixture f;
        QVERIFY(f.show(QRect(60, 50, 420, 330)));
        f.visibility.setHidden(true);
        f.visibility.showWithoutFocus();
        QVERIFY(f.window.isVisible());
        QWindow* window = f.window.windowHandle();
        QVERIFY(window);
        // Checked before any events are processed, because the flag is only temporary; the last
        // check polls the event loop until it has gone.
        QVERIFY(window->flags() & Qt::WindowDoesNotAcceptFocus);
        QVERIFY(!f.window.testAttribute(Qt::WA_ShowWithoutActivating));
        QTRY_VERIFY(!(window->flags() & Qt::WindowDoesNotAcceptFocus));
    }

    // A modal dialog of the program is brought forward, with its minimised owner; a hidden
    // owner stays hidden. Without one, nothing is.
    void bringDialogForward_data()
    {
        QTest::addColumn<bool>("ownerHidden");
        QTest::newRow("owner minimised") << false;
        QTest::newRow("owner hidden") << true;
    }
    void bringDialogForward()
    {
        QFETCH(bool, ownerHidden);
        Fixture f;
        const QRect normal(60, 50, 420, 330);
        QVERIFY(f.show(normal));
        QVERIFY(!f.visibility.bringDialogForward());

        // Declared after the fixture so that it is destroyed before its parent window, which would
        // otherwise try to delete a dialog living on the stack.
        QDialog dialog(&f.window);
        // Set explicitly because show(), unlike exec(), does not make a dialog modal, and exec()
        // would block the test.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(QApplication::activeModalWidget(), &dialog);
        if (ownerHidden)
            f.visibility.setHidden(true);
        else
            f.sizing.apply(SizeCommand::Minimise);
        dialog.showMinimized();
        QCoreApplication::processEvents();
        // Makes sure the dialog really was minimised; otherwise the check after
        // bringDialogForward() would pass without proving anything.
        QVERIFY(dialog.isMinimized());

        QVERIFY(f.visibility.bringDialogForward());
        QCoreApplication::processEvents();
        QVERIFY(!dialog.isMinimized());
        QCOMPARE(f.window.isVisible(), !ownerHidden);
        QCOMPARE(f.visibility.isHidden(), ownerHidden);
        if (!ownerHidden) {
            // Needed besides the visibility check, as Qt counts a minimised window as visible.
            QVERIFY(!f.window.isMinimized());
            QCOMPARE(f.window.geometry(), normal);
        }
    }
};

TAVREL_TEST_MAIN(TestOverlayVisibility)
#include "tst_overlayvisibility.moc"
