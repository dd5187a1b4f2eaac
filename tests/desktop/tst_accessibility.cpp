// What a screen reader and a keyboard-only user get from the main window and the settings
// dialog, read through Qt's accessibility interfaces.
#include "app/application.h"
#include "info/aboutbox.h"
#include "modes/modepanel.h"
#include "options/colourbutton.h"
#include "options/settingsdialog.h"
#include "overlay/overlaywindow.h"
#include "testmain.h"

#include <QAccessible>
#include <QComboBox>

namespace
{
QString spoken(QWidget* w, QAccessible::Text t)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(t) : QString();
}

// Every control the keyboard can reach, below `top`.
QList<QWidget*> reachable(QWidget* top)
{
    QList<QWidget*> out;
    for (QWidget* w : top->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) out << w;
    return out;
}

// The widget of `top` that has the focus, or the child of `top` holding it.
QWidget* focusedChild(QWidget* top)
{
    QWidget* w = QApplication::focusWidget();
    while (w && w->parentWidget() != top)
        w = w->parentWidget();
    return w;
}
} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::setActive(true); }

    void mainWindowNames()
    {
        Application app;
        OverlayWindow dlg(app.settings());
        const struct {
            QWidget* w;
            const char* name;
        } expected[] = {
            {&dlg.quitButton(), "Quitter"},       {&dlg.maximiseButton(), "Maximiser"},
            {&dlg.minimiseButton(), "Minimiser"}, {&dlg.restoreButton(), "Restaurer"},
            {&dlg.aboutButton(), "Aide"},         {&dlg.settingsButton(), "R\u00E9glages"},
        };
        for (const auto& e : expected) {
            QCOMPARE(spoken(e.w, QAccessible::Name), QString::fromUtf8(e.name));
            QVERIFY2(!spoken(e.w, QAccessible::Description).isEmpty(), e.name);
        }
        // A list is read by its choice (Qt's way on Linux) and what it chooses.
        for (QComboBox* list :
             {static_cast<QComboBox*>(&dlg.modeList()), static_cast<QComboBox*>(&dlg.axesList())}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
            QCOMPARE(a->role(), QAccessible::ComboBox);
            QCOMPARE(a->text(QAccessible::Value), list->currentText());
            QVERIFY(a->text(QAccessible::Description).startsWith(QStringLiteral("Choisit")));
        }
        // Nothing the keyboard reaches is left unnamed, in either window.
        SettingsDialog options;
        AboutBox about;
        for (QWidget* top : {static_cast<QWidget*>(&dlg), static_cast<QWidget*>(&options),
                             static_cast<QWidget*>(&about)})
            for (QWidget* w : reachable(top)) {
                if (w->parentWidget() != top) continue; // parts of a control (a list's view)
                QVERIFY2(!spoken(w, QAccessible::Name).isEmpty(), w->metaObject()->className());
                QVERIFY2(!spoken(w, QAccessible::Description).isEmpty(),
                         qPrintable(spoken(w, QAccessible::Name)));
            }
    }

    void optionsNames()
    {
        Application app;
        SettingsDialog d;
        // Two buttons read "Fond": their spoken names tell them apart.
        QCOMPARE(d.colourButton(SettingsDialog::Colour::Mask)->text(),
                 d.colourButton(SettingsDialog::Colour::TextBackground)->text());
        QStringList names;
        for (QWidget* w : reachable(&d))
            if (w->parentWidget() == &d) names << spoken(w, QAccessible::Name);
        names.sort();
        QStringList expected{"Couleur de l'axe",
                             "Couleur de la bordure",
                             "Couleur des textes",
                             "Couleur du cache",
                             "Fond des textes",
                             "OK",
                             "Police",
                             "Taille de la bordure",
                             "Taille des textes",
                             "Agrandir sur l'\u00E9cran de la fen\u00EAtre",
                             "Agrandir sur tous les \u00E9crans",
                             "Opacit\u00E9 du cache"};
        for (int k = Settings::kFirstShortcut; k <= Settings::kLastShortcut; ++k)
            expected << Settings::shortcutName(Settings::Key(k));
        expected.sort();
        QCOMPARE(names, expected);
    }

    // Tab walks the strip in reading order and comes round; a picture button reached so
    // shows its hot picture and is pressed with Return.
    void stripFromTheKeyboard()
    {
        Application app;
        OverlayWindow dlg(app.settings());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.showPanel(ModeGroup::Mask);
        dlg.modeList().setFocus(Qt::TabFocusReason);
        const QList<QWidget*> order{
            &dlg.axesList(),       static_cast<QWidget*>(dlg.currentPanel()),
            &dlg.settingsButton(), &dlg.aboutButton(),
            &dlg.minimiseButton(), &dlg.maximiseButton(),
            &dlg.quitButton(),     &dlg.modeList()};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focusedChild(&dlg), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focusedChild(&dlg), &dlg.quitButton());
        QCOMPARE(dlg.quitButton().imageToDraw(), dlg.quitButton().pictures().hot);

        // The list changes mode from the keyboard, as a choice of the user's.
        dlg.modeList().setFocus(Qt::TabFocusReason);
        QTest::keyClick(&dlg.modeList(), Qt::Key_Down);
        QCOMPARE(dlg.modeList().currentIndex(), 1);
        QCOMPARE(dlg.modeGroup(), ModeGroup::Axes);

        // Return presses the focused picture button; the accessible press action does too.
        dlg.maximiseButton().setFocus(Qt::TabFocusReason);
        QTest::keyClick(&dlg.maximiseButton(), Qt::Key_Return);
        QTRY_VERIFY(dlg.isOwnMaximised());
        QVERIFY(dlg.restoreButton().isVisible());
        QAccessibleInterface* restore = QAccessible::queryAccessibleInterface(&dlg.restoreButton());
        QVERIFY(restore->actionInterface());
        restore->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!dlg.isOwnMaximised());
    }
};

TAVREL_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
