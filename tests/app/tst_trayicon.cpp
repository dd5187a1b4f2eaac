// The notification-area icon's menu: its entries and what each does to the window, the same
// as the strip's controls do.
#include "app/application.h"
#include "app/trayicon.h"
#include "core/geometry.h"
#include "modes/axespanel.h"
#include "modes/maskpanel.h"
#include "options/settingsdialog.h"
#include "overlay/overlaywindow.h"
#include "testmain.h"

#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTimer>

namespace
{
QString profilePath()
{
    return tavrel_test::sandbox->config + QStringLiteral("/Quenor/tst_trayicon.conf");
}
} // namespace

class TestTrayIcon : public QObject
{
    Q_OBJECT
    std::unique_ptr<Application> m_app;
    std::unique_ptr<OverlayWindow> m_window;
    std::unique_ptr<TrayIcon> m_tray;
    int m_helpOpened = 0;

    QAction* entry(const QString& text) const
    {
        for (QAction* a : m_tray->menu().actions())
            if (a->text() == text) return a;
        return nullptr;
    }

private slots:
    void init()
    {
        QFile::remove(profilePath());
        m_app = std::make_unique<Application>();
        m_app->openProfile(QStringLiteral("Quenor"));
        m_app->loadSettings();
        m_window = std::make_unique<OverlayWindow>(m_app->settings());
        m_app->attachMainWindow(*m_window);
        m_helpOpened = 0;
        m_tray = std::make_unique<TrayIcon>(*m_window, [this] { ++m_helpOpened; });
        m_window->show();
        m_window->firstSelectionTimer().stop();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        m_tray.reset();
        m_window.reset();
        m_app.reset();
    }

    void entriesInOrder()
    {
        QStringList texts;
        for (const QAction* a : m_tray->menu().actions())
            if (!a->isSeparator()) texts << a->text();
        QCOMPARE(texts,
                 (QStringList{QStringLiteral("Afficher / masquer"), QStringLiteral("Mode Cache"),
                              QStringLiteral("Mode Rep\u00E8re"), QStringLiteral("R\u00E9glages"),
                              QStringLiteral("Aide"), QStringLiteral("Quitter")}));
        QCOMPARE(m_tray->icon().contextMenu(), &m_tray->menu());
        QVERIFY(!m_tray->icon().icon().isNull());
    }

    void showHide()
    {
        const QRect placed(70, 80, 400, 350);
        m_window->setGeometry(placed);
        entry(QStringLiteral("Afficher / masquer"))->trigger();
        QVERIFY(m_window->isOverlayHidden());
        QVERIFY(!m_window->isVisible());
        entry(QStringLiteral("Afficher / masquer"))->trigger();
        QVERIFY(!m_window->isOverlayHidden());
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_window->geometry(), placed);
        // A click on the icon itself does the same.
        emit m_tray->icon().activated(QSystemTrayIcon::Trigger);
        QVERIFY(!m_window->isVisible());
        emit m_tray->icon().activated(QSystemTrayIcon::Context);
        QVERIFY(!m_window->isVisible());
        emit m_tray->icon().activated(QSystemTrayIcon::Trigger);
        QVERIFY(m_window->isVisible());
    }

    // Chosen from the menu as from the strip's first list: the list shows it, the panel and the
    // axis list follow, the second list keeps its choice; the menu ticks the mode in force.
    void modes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("axesListShown");
        QTest::newRow("Mode Rep\u00E8re") << QStringLiteral("Mode Rep\u00E8re") << 1 << true;
        QTest::newRow("Mode Cache") << QStringLiteral("Mode Cache") << 0 << false;
    }
    void modes()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(bool, axesListShown);
        m_window->modeList().setCurrentIndex(1 - index);
        m_window->modeChosen();
        m_window->axesList().setCurrentIndex(1);
        entry(text)->trigger();
        QCOMPARE(m_window->modeList().currentIndex(), index);
        QCOMPARE(m_window->axesList().isVisible(), axesListShown);
        QCOMPARE(m_window->axesList().currentIndex(), 1);
        QCOMPARE(m_window->currentPanel(),
                 index ? static_cast<ModePanel*>(m_window->axesPanel()) : m_window->maskPanel());
        QCOMPARE(m_window->modeGroup(), index ? ModeGroup::Axes : ModeGroup::Mask);
        emit m_tray->menu().aboutToShow();
        QVERIFY(entry(text)->isChecked());
    }

    void reglagesAndAide()
    {
        bool settingsShown = false;
        bool quitWhileOpen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            settingsShown = dialog;
            // Nothing else runs from the menu while a dialog is open, but the help.
            entry(QStringLiteral("Quitter"))->trigger();
            quitWhileOpen = m_window->result() == QDialog::Accepted;
            entry(QStringLiteral("Aide"))->trigger();
            if (dialog) dialog->reject();
        });
        entry(QStringLiteral("R\u00E9glages"))->trigger();
        QVERIFY(settingsShown);
        QVERIFY(!quitWhileOpen);
        QVERIFY(m_window->isVisible());
        QCOMPARE(m_helpOpened, 1);
        entry(QStringLiteral("Aide"))->trigger();
        QCOMPARE(m_helpOpened, 2);
    }

    // The settings dialog minimised by a window manager, the window with it: the icon's click
    // and entries bring both back instead of doing nothing, and the shortcut keys, the
    // dialog's while it shows, are the shortcuts again meanwhile.
    void minimisedDialogComesBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("click on the icon") << QString();
        QTest::newRow("Afficher / masquer") << QStringLiteral("Afficher / masquer");
        QTest::newRow("R\u00E9glages") << QStringLiteral("R\u00E9glages");
    }
    void minimisedDialogComesBack()
    {
        QFETCH(QString, way);
        QList<bool> editing;
        connect(m_window.get(), &OverlayWindow::settingsEditing, this,
                [&editing](bool on) { editing << on; });
        bool minimised = false, back = false, windowBack = false, stillOne = false;
        QList<bool> told; // what the shortcuts were told: open, minimised, back
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            m_window->setWindowState(m_window->windowState() | Qt::WindowMinimized);
            dialog->setWindowState(dialog->windowState() | Qt::WindowMinimized);
            minimised = dialog->isMinimized() && m_window->isMinimized();
            told << editing.value(0) << editing.value(editing.size() - 1);
            if (way.isEmpty())
                emit m_tray->icon().activated(QSystemTrayIcon::Trigger);
            else
                entry(way)->trigger();
            back = !dialog->isMinimized() && dialog->isVisible();
            told << editing.value(editing.size() - 1);
            windowBack =
                !m_window->isMinimized() && m_window->isVisible() && !m_window->isOverlayHidden();
            // No second dialog, nothing hidden: the one open is the one brought back.
            stillOne = QApplication::activeModalWidget() == dialog;
            dialog->reject();
        });
        entry(QStringLiteral("R\u00E9glages"))->trigger();
        QVERIFY(minimised);
        QVERIFY(back);
        QVERIFY(windowBack);
        QVERIFY(stillOne);
        QCOMPARE(told, (QList<bool>{true, false, true}));
        QCOMPARE(editing.last(), false);
    }

    // "Quitter" stores what the strip's "Quitter" stores, the window hidden or not.
    void quitterStoresAsTheStrip_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }
    void quitterStoresAsTheStrip()
    {
        QFETCH(bool, hidden);
        m_window->setGeometry(70, 80, 400, 350);
        m_window->maskPanel()->setOpening(geometry::fromEdges(21, 22, 123, 124));
        m_window->axesPanel()->setMarkerWidth(77);
        m_window->setOverlayHidden(hidden);
        QSignalSpy finished(m_window.get(), &QDialog::finished);
        entry(QStringLiteral("Quitter"))->trigger();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(m_window->result(), int(QDialog::Accepted));
        QCOMPARE(m_app->settings().opening(), geometry::fromEdges(21, 22, 123, 124));
        QCOMPARE(m_app->settings().markerWidth(), 77);
        // The placement goes to the file with the settings, once the window has ended.
        m_app->saveSettings();
        QSettings s(profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Window/left").toInt(), 70);
        QCOMPARE(s.value("Window/bottom").toInt(), 430);
    }
};

TAVREL_TEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
