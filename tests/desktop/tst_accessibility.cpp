// What a screen reader and a keyboard-only user get from the main window and the settings
// dialog, read through Qt's accessibility interfaces.
#include "app/tavrel2app.h"
#include "options/optionsdlg.h"
#include "overlay/tavrel2dlg.h"
#include "testmain.h"

#include <QAccessible>
#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>

namespace
{
class Opener : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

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
    while (w && w->parentWidget() != top) w = w->parentWidget();
    return w;
}
} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
    Opener m_opener;

private slots:
    void initTestCase()
    {
        QAccessible::setActive(true);
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_opener, "open");
    }
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    void mainWindowNames()
    {
        CTavrel2App app;
        CTavrel2Dlg dlg;
        const struct {
            QWidget* w;
            const char* name;
        } expected[] = {
            {&dlg.m_btnQuitter, "Quitter"},     {&dlg.m_btnMaximiser, "Maximiser"},
            {&dlg.m_btnMinimiser, "Minimiser"}, {&dlg.m_btnRestaurer, "Restaurer"},
            {&dlg.m_btnAide, "Aide"},           {&dlg.m_btnReglages, "R\u00E9glages"},
            {&dlg.m_comboMode, "Mode"},         {&dlg.m_comboAxes, "Axes"},
        };
        for (const auto& e : expected) {
            QCOMPARE(spoken(e.w, QAccessible::Name), QString::fromUtf8(e.name));
            QVERIFY2(!spoken(e.w, QAccessible::Description).isEmpty(), e.name);
        }
        // The lists say what they hold, not only what they are.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&dlg.m_comboMode);
        QCOMPARE(list->role(), QAccessible::ComboBox);
        QCOMPARE(list->text(QAccessible::Value), QStringLiteral("Mode Cache"));
        // Nothing the keyboard reaches is left unnamed, in either window.
        COptionsDlg options;
        for (QWidget* top : {static_cast<QWidget*>(&dlg), static_cast<QWidget*>(&options)})
            for (QWidget* w : reachable(top)) {
                if (w->parentWidget() != top) continue; // parts of a control (a list's view)
                QVERIFY2(!spoken(w, QAccessible::Name).isEmpty(), w->metaObject()->className());
                QVERIFY2(!spoken(w, QAccessible::Description).isEmpty(),
                         qPrintable(spoken(w, QAccessible::Name)));
            }
    }

    void optionsNames()
    {
        CTavrel2App app;
        COptionsDlg d;
        // Two buttons read "Fond": their spoken names tell them apart.
        QCOMPARE(d.colourButton(COptionsDlg::IDC_CACHE)->text(),
                 d.colourButton(COptionsDlg::IDC_TEXTBACK)->text());
        QStringList names;
        for (QWidget* w : reachable(&d))
            if (w->parentWidget() == &d) names << spoken(w, QAccessible::Name);
        names.sort();
        QCOMPARE(names, (QStringList{"Couleur de l'axe", "Couleur de la bordure",
                                     "Couleur des textes", "Couleur du cache", "Fond des textes",
                                     "OK", "Police", "Taille de la bordure", "Taille des textes"}));
    }

    // Tab walks the strip in reading order and comes round; a picture button reached so
    // shows its hot picture and is pressed with Return.
    void stripFromTheKeyboard()
    {
        CTavrel2App app;
        CTavrel2Dlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.ShowPanel(0);
        dlg.m_comboMode.setFocus(Qt::TabFocusReason);
        const QList<QWidget*> order{&dlg.m_comboAxes,    dlg.m_pCurrentPanel, &dlg.m_btnReglages,
                                    &dlg.m_btnAide,      &dlg.m_btnMinimiser, &dlg.m_btnMaximiser,
                                    &dlg.m_btnQuitter,   &dlg.m_comboMode};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(focusedChild(&dlg), next);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focusedChild(&dlg), &dlg.m_btnQuitter);
        QCOMPARE(dlg.m_btnQuitter.imageToDraw(), dlg.m_btnQuitter.m_hotImage);

        // The list changes mode from the keyboard, as a choice of the user's.
        dlg.m_comboMode.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&dlg.m_comboMode, Qt::Key_Down);
        QCOMPARE(dlg.m_comboMode.currentIndex(), 1);
        QCOMPARE(dlg.m_nModeGroup, 1);

        // Help through Return on the focused button, then through the accessible press action.
        m_opener.opened.clear();
        dlg.m_btnAide.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&dlg.m_btnAide, Qt::Key_Return);
        QCOMPARE(m_opener.opened.size(), 1);
        QAccessibleInterface* aide = QAccessible::queryAccessibleInterface(&dlg.m_btnAide);
        QVERIFY(aide->actionInterface());
        aide->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(m_opener.opened.size(), 2);
        QCOMPARE(m_opener.opened[1], QUrl::fromLocalFile(app.HelpPath()));
    }
};

TAVREL_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
