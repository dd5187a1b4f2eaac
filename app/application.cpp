#include "app/application.h"

#include "app/endrequests.h"
#include "app/singleinstance.h"
#include "app/storedplacement.h"
#include "app/trayicon.h"
#include "core/language.h"
#include "core/screens.h"
#include "desktop/globalshortcuts.h"
#include "info/announcement.h"
#include "overlay/overlaywindow.h"
#include "widgets/shell.h"
#include "widgets/windowplacement.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace
{
// F1 without Shift, Ctrl or Alt, in any window of the program while the main window
// exists, is the help command (modal dialogs included, so no shortcut will do).
class HelpKeyFilter : public QObject
{
public:
    explicit HelpKeyFilter(Application* app) : m_app(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            watched->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto mods =
                key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (key->key() == Qt::Key_F1 && m_app->mainWindow()) {
                if (event->type() == QEvent::ShortcutOverride) {
                    if (mods == Qt::NoModifier) event->accept();
                    return false;
                }
                if (mods == Qt::NoModifier && !key->isAutoRepeat()) m_app->openHelp();
                return true;
            }
        }
        return false;
    }

private:
    Application* m_app;
};

// Ends the window through its cancel command, as the platform's close command would, once
// whatever was opened from it (a menu, the settings dialog, the about box) has been closed
// the same way.
void endAsCancel(QDialog& window)
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup) break;
    }
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == &window) break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal) break;
    }
    window.reject();
}
} // namespace

void connectShortcuts(GlobalShortcuts& shortcuts, OverlayWindow& window)
{
    QObject::connect(&shortcuts, &GlobalShortcuts::activated, &window, &OverlayWindow::runShortcut);
    const auto tell = [&shortcuts, &window] {
        window.setUnavailableShortcuts(shortcuts.unavailable());
    };
    QObject::connect(&shortcuts, &GlobalShortcuts::unavailableChanged, &window, tell);
    QObject::connect(&window, &OverlayWindow::settingsEditing, &shortcuts,
                     &GlobalShortcuts::setSuspended);
    tell();
}

void runRequest(OverlayWindow& window, SingleInstance::Request request)
{
    using Request = SingleInstance::Request;
    // As the tray's entries: a dialog that holds the user's attention comes forward instead.
    const auto whenFree = [&window](const std::function<void()>& command) {
        if (!window.bringDialogForward()) command();
    };
    switch (request) {
    case Request::Show:
        window.bringToFront();
        return;
    case Request::Toggle:
        window.runShortcut(Settings::ToggleShownShortcut);
        return;
    case Request::Display:
        // The toggle's showing half: a window on show is left as it is.
        if (window.isOverlayHidden() || window.isMinimized())
            window.runShortcut(Settings::ToggleShownShortcut);
        return;
    case Request::Hide:
        if (!window.isOverlayHidden()) window.setOverlayHidden(true);
        return;
    case Request::NextMode:
        window.runShortcut(Settings::NextModeShortcut);
        return;
    case Request::LineDown:
        window.runShortcut(Settings::LineDownShortcut);
        return;
    case Request::LineUp:
        window.runShortcut(Settings::LineUpShortcut);
        return;
    case Request::ColumnRight:
        window.runShortcut(Settings::ColumnRightShortcut);
        return;
    case Request::ColumnLeft:
        window.runShortcut(Settings::ColumnLeftShortcut);
        return;
    case Request::Settings:
        whenFree([&window] { window.editSettings(); });
        return;
    case Request::Quit:
        whenFree([&window] { window.quit(); });
        return;
    }
}

Application::Application()
{
    const QString exe =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    m_appName = exe.isEmpty() ? QStringLiteral("tavrel") : QFileInfo(exe).completeBaseName();
    m_programDir = exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
    if (m_programDir == u'/') m_programDir.clear(); // the root: "/html/..." all the same
}

Application::~Application()
{
    if (m_helpKeyFilter && qApp) qApp->removeEventFilter(m_helpKeyFilter.get());
}

void Application::openProfile(const QString& key)
{
    m_profile = std::make_unique<Profile>(key, m_appName);
}

Profile& Application::profile()
{
    if (!m_profile) openProfile(QStringLiteral("Quenor"));
    return *m_profile;
}

int Application::run(SingleInstance::Request request)
{
    // Until the settings are loaded an end from outside has nothing to store: it ends the
    // process at once.
    EndRequests ends;
    // One running copy per user and display: a later start hands it its request (to show
    // itself, or the command line's action) and ends, before it has asked for an announcement
    // or read the profile.
    SingleInstance instance;
    if (instance.claim(request) == SingleInstance::Claim::OtherShown) return 0;

    // Platform initialisation is the QApplication the caller made.
    m_helpKeyFilter = std::make_unique<HelpKeyFilter>(this);
    qApp->installEventFilter(m_helpKeyFilter.get());

    AnnouncementPopup popup;
    // The service's host is asked while the strip's faces are loaded.
    if (checkAnnouncement(popup, &OverlayWindow::loadStripFonts)) popup.exec();

    // The profile is opened once the pop-up has closed: what the file holds then is what the
    // window starts from and what the exit writes over.
    openProfile(QStringLiteral("Quenor"));
    loadSettings();
    {
        OverlayWindow dlg(m_settings);
        attachMainWindow(dlg);
        m_mainWindow = &dlg;
        // Queued: the settings dialog runs a loop of its own, not inside the socket's handler.
        QObject::connect(
            &instance, &SingleInstance::requested, &dlg,
            [&dlg](SingleInstance::Request r) { runRequest(dlg, r); }, Qt::QueuedConnection);
        // A signal ends the program as its cancel command does. The session manager's save
        // (at a checkpoint as at the end of the session) stores what that command stores; the
        // end itself comes with the manager's last word, which closes the window the same way.
        QObject::connect(&ends, &EndRequests::endRequested, &dlg, [&dlg] { endAsCancel(dlg); });
        const auto store = [this] { saveSettings(); };
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, &dlg, store,
                         Qt::DirectConnection);
        QObject::connect(qApp, &QGuiApplication::saveStateRequest, &dlg, store,
                         Qt::DirectConnection);
        ends.setEndAtOnce(false);
        // Made once the window has shown its first panel: taking the keys and asking the
        // desktop for its notification area (a session bus, maybe started for the asking) cost
        // round trips that the window's first picture need not wait for.
        std::optional<GlobalShortcuts> shortcuts;
        std::optional<TrayIcon> tray;
        QObject::connect(
            &dlg.firstSelectionTimer(), &QTimer::timeout, &dlg,
            [this, &dlg, &shortcuts, &tray] {
                if (!shortcuts) {
                    shortcuts.emplace(m_settings, GlobalShortcuts::desktopBackend());
                    connectShortcuts(*shortcuts, dlg);
                }
                if (!tray) tray.emplace(dlg, [this] { openHelp(); });
            },
            Qt::QueuedConnection);
        // Not exec(): its loop would end when the window is hidden, and the window would be
        // modal, out of reach of the tray icon's menu. The window ends through done().
        QEventLoop loop;
        QObject::connect(&dlg, &QDialog::finished, &loop, &QEventLoop::quit);
        dlg.show();
        loop.exec();
        m_mainWindow = nullptr;
    }
    // A start from now on waits for the lock, and then reads what is saved here.
    instance.stopListening();
    saveSettings();
    return 0;
}

void Application::loadSettings()
{
    m_settings.load(profile());
}

void Application::saveSettings()
{
    m_settings.save(profile()); // failures are not reported
}

void Application::loadWindowPlacement(const QWidget* mainWindow)
{
    const WindowPlacement current = windowPlacement(mainWindow);
    const StoredPlacement stored = StoredPlacement::read(profile(), StoredPlacement::from(current));
    m_placement = placementOnScreens(stored.toPlacement(), current, currentScreenAreas());
}

void Application::attachMainWindow(OverlayWindow& window)
{
    loadWindowPlacement(&window);
    window.applyPlacement(m_placement);
    QObject::connect(&window, &OverlayWindow::quitting, &window, [this, &window] {
        // The window tells its rectangle and state; what only the profile knows (flags,
        // minimised and maximised positions) goes back as it was read.
        WindowPlacement now = windowPlacement(&window);
        now.flags = m_placement.flags;
        now.minimisedPosition = m_placement.minimisedPosition;
        now.maximisedPosition = m_placement.maximisedPosition;
        m_placement = now;
        // Written with the settings at the end, in one write of the file.
        putWindowPlacement();
    });
    QObject::connect(&window, &OverlayWindow::helpRequested, &window, [this] { openHelp(); });
    // What the settings dialog changed reaches the disk when it closes, so that no later end
    // (a lost display among them) can lose it. A dialog closed without a change writes nothing.
    auto changed = std::make_shared<bool>(false);
    const auto note = [changed] { *changed = true; };
    QObject::connect(&m_settings, &Settings::lookChanged, &window, note);
    QObject::connect(&m_settings, &Settings::shortcutsChanged, &window, note);
    QObject::connect(&m_settings, &Settings::maximiseAcrossScreensChanged, &window, note);
    QObject::connect(&m_settings, &Settings::maskOpacityChanged, &window, note);
    QObject::connect(&window, &OverlayWindow::settingsEditing, &window,
                     [this, changed](bool editing) {
                         if (!editing && *changed) saveSettings();
                         *changed = false;
                     });
}

void Application::putWindowPlacement()
{
    StoredPlacement::forSaving(m_placement).write(profile());
}

void Application::saveWindowPlacement()
{
    putWindowPlacement();
    profile().sync();
}

QString Application::helpPath() const
{
    // The page in the program's language: French, or its English translation beside it.
    const QString page = programLanguage() == Language::English
                             ? QStringLiteral("explication_en.htm")
                             : QStringLiteral("explication.htm");
    const QString beside = m_programDir + QStringLiteral("/html/") + page;
    // Installed, the page is in the program's data folder rather than among the executables.
    if (!m_programDir.isEmpty() && !QFileInfo::exists(beside)) {
        const QString installed =
            QDir::cleanPath(m_programDir + QStringLiteral("/../share/tavrel/html/") + page);
        if (QFileInfo::exists(installed)) return installed;
    }
    return beside;
}

void Application::openHelp()
{
    openExternally(helpPath()); // the user is told nothing when the page cannot be opened
}
