/*
 * Runs the program from start to exit. InitInstance installs the translation and the F1 filter,
 * deals with the announcement, loads the settings, runs the modal main window and saves the
 * settings. The placement takes its own path: AttachMainWindow loads and applies it before the
 * window runs, and saves it when the window signals quitting. m_pMainWnd links the window to the
 * F1 filter, which opens the help only while it is set.
 */
#include "app/tavrel2app.h"

#include "info/announcement.h"
#include "overlay/tavrel2dlg.h"
#include "platform/shell.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace
{
const QString kWindow = QStringLiteral("Window");

// F1 without Shift, Ctrl or Alt, in any window of the program while the main window
// exists, is the help command (modal dialogs included, so no shortcut will do).
class HelpKeyFilter : public QObject
{
public:
    explicit HelpKeyFilter(CTavrel2App* app) : m_app(app) {}

protected:
    // Qt offers a key press to the native window object before the widget, so only the delivery to
    // a widget is handled. Accepting the ShortcutOverride keeps a shortcut from taking F1, which
    // then arrives as a KeyPress. That KeyPress is swallowed even with Shift, Ctrl or Alt held or
    // on auto-repeat, but then opens nothing.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
            watched->isWidgetType()) {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto mods =
                key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            if (key->key() == Qt::Key_F1 && m_app->m_pMainWnd) {
                if (event->type() == QEvent::ShortcutOverride) {
                    if (mods == Qt::NoModifier) event->accept();
                    return false;
                }
                if (mods == Qt::NoModifier && !key->isAutoRepeat()) m_app->OpenHelp();
                return true;
            }
        }
        return false;
    }

private:
    CTavrel2App* m_app;
};
} // namespace

CTavrel2App::CTavrel2App()
{
    const QString exe =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // Only the last suffix is cut: a file "a.b.exe" gives "a.b". The name goes into the profile,
    // so renaming the executable changes it there too.
    m_appName = exe.isEmpty() ? QStringLiteral("tavrel") : QFileInfo(exe).completeBaseName();
    m_programDir = exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
    if (m_programDir == u'/') m_programDir.clear(); // the root: "/html/..." all the same
}

CTavrel2App::~CTavrel2App()
{
    if (m_helpKeyFilter && qApp) qApp->removeEventFilter(m_helpKeyFilter.get());
}

void CTavrel2App::SetRegistryKey(const QString& key)
{
    // Replaces a Profile opened earlier, so a reference kept from profile() is no longer valid
    // after this call.
    m_profile = std::make_unique<Profile>(key, m_appName);
}

Profile& CTavrel2App::profile()
{
    if (!m_profile) SetRegistryKey(QStringLiteral("Quenor"));
    return *m_profile;
}

bool InstallQtFrenchTranslation()
{
    if (!qApp) return false;
    // Kept for the application's life; the file is mapped, not read, so this costs little.
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    translator = t;
    // qApp owns the translator, so it goes with the application; clearing the pointer then lets a
    // later application object install its own.
    QObject::connect(t, &QObject::destroyed, [] { translator = nullptr; });
    return true;
}

int CTavrel2App::InitInstance()
{
    InstallQtFrenchTranslation();

    // Platform initialisation is the QApplication the caller made.
    m_helpKeyFilter = std::make_unique<HelpKeyFilter>(this);
    // The filter is in place before the announcement, yet F1 opens no help there, since m_pMainWnd
    // is still null.
    qApp->installEventFilter(m_helpKeyFilter.get());

    CPopUpOnLine popup;
    popup.m_hasAnnouncement = false;
    // The service's host is asked while the strip's faces are loaded.
    if (CheckAnnouncement(popup, &CTavrel2Dlg::LoadStripFonts)) popup.DoModal();

    // The profile is opened once the pop-up has closed: what the file holds then is what the
    // window starts from and what the exit writes over.
    SetRegistryKey(QStringLiteral("Quenor"));
    LoadSettings();
    {
        // The inner scope destroys the window before the settings are saved. m_pMainWnd is cleared
        // while the window still exists, so the F1 filter is left no dangling pointer.
        CTavrel2Dlg dlg(m_settings);
        AttachMainWindow(dlg);
        m_pMainWnd = &dlg;
        dlg.exec();
        m_pMainWnd = nullptr;
    }
    SaveSettings();
    return 0;
}

void CTavrel2App::LoadSettings()
{
    m_settings.load(profile());
}

void CTavrel2App::SaveSettings()
{
    m_settings.save(profile()); // failures are not reported
}

void CTavrel2App::LoadWindowPlacement(const QWidget* mainWindow)
{
    // The window's present placement supplies each value the profile lacks: with only "left"
    // stored, the other nine stay as they are now. RepairPlacement gets the same fallback before
    // m_placement is set.
    const WINDOWPLACEMENT current = GetWindowPlacement(mainWindow);
    Profile& p = profile();
    WINDOWPLACEMENT stored = current;
    stored.showCmd = p.GetProfileInt(kWindow, QStringLiteral("show"), current.showCmd);
    stored.flags = p.GetProfileInt(kWindow, QStringLiteral("flags"), current.flags);
    stored.ptMinPosition.x =
        p.GetProfileInt(kWindow, QStringLiteral("minposx"), current.ptMinPosition.x);
    stored.ptMinPosition.y =
        p.GetProfileInt(kWindow, QStringLiteral("minposy"), current.ptMinPosition.y);
    stored.ptMaxPosition.x =
        p.GetProfileInt(kWindow, QStringLiteral("maxposx"), current.ptMaxPosition.x);
    stored.ptMaxPosition.y =
        p.GetProfileInt(kWindow, QStringLiteral("maxposy"), current.ptMaxPosition.y);
    stored.rcNormalPosition.left =
        p.GetProfileInt(kWindow, QStringLiteral("left"), current.rcNormalPosition.left);
    stored.rcNormalPosition.top =
        p.GetProfileInt(kWindow, QStringLiteral("top"), current.rcNormalPosition.top);
    stored.rcNormalPosition.right =
        p.GetProfileInt(kWindow, QStringLiteral("right"), current.rcNormalPosition.right);
    stored.rcNormalPosition.bottom =
        p.GetProfileInt(kWindow, QStringLiteral("bottom"), current.rcNormalPosition.bottom);
    m_placement = RepairPlacement(stored, current, VirtualScreenRect());
}

void CTavrel2App::AttachMainWindow(CTavrel2Dlg& window)
{
    LoadWindowPlacement(&window);
    window.applyPlacement(m_placement);
    // The window is the context object, so the connection ends with it. The placement is taken
    // during quitting, while the window still exists to be asked.
    QObject::connect(&window, &CTavrel2Dlg::quitting, &window, [this, &window] {
        m_placement = GetWindowPlacement(&window);
        SaveWindowPlacement();
    });
    QObject::connect(&window, &CTavrel2Dlg::helpRequested, &window, [this] { OpenHelp(); });
}

void CTavrel2App::SaveWindowPlacement()
{
    // Changes m_placement itself, not just the written value, so that a window closed while
    // minimised is stored as restored.
    if (m_placement.showCmd == SW_SHOWMINIMIZED) m_placement.showCmd = SW_RESTORE;
    Profile& p = profile();
    p.WriteProfileInt(kWindow, QStringLiteral("show"), m_placement.showCmd);
    p.WriteProfileInt(kWindow, QStringLiteral("flags"), m_placement.flags);
    p.WriteProfileInt(kWindow, QStringLiteral("minposx"), m_placement.ptMinPosition.x);
    p.WriteProfileInt(kWindow, QStringLiteral("minposy"), m_placement.ptMinPosition.y);
    p.WriteProfileInt(kWindow, QStringLiteral("maxposx"), m_placement.ptMaxPosition.x);
    p.WriteProfileInt(kWindow, QStringLiteral("maxposy"), m_placement.ptMaxPosition.y);
    p.WriteProfileInt(kWindow, QStringLiteral("left"), m_placement.rcNormalPosition.left);
    p.WriteProfileInt(kWindow, QStringLiteral("top"), m_placement.rcNormalPosition.top);
    p.WriteProfileInt(kWindow, QStringLiteral("right"), m_placement.rcNormalPosition.right);
    p.WriteProfileInt(kWindow, QStringLiteral("bottom"), m_placement.rcNormalPosition.bottom);
    p.Sync();
}

QString CTavrel2App::HelpPath() const
{
    // For /usr/bin the first choice is /usr/bin/html/explication.htm and the second, with ".."
    // resolved, /usr/share/tavrel/html/explication.htm. When neither exists the first is returned,
    // so the path is never empty but may name no file.
    const QString beside = m_programDir + QStringLiteral("/html/explication.htm");
    // Installed, the page is in the program's data folder rather than among the executables.
    if (!m_programDir.isEmpty() && !QFileInfo::exists(beside)) {
        const QString installed =
            QDir::cleanPath(m_programDir + QStringLiteral("/../share/tavrel/html/explication.htm"));
        if (QFileInfo::exists(installed)) return installed;
    }
    return beside;
}

void CTavrel2App::OpenHelp()
{
    ShellOpen(HelpPath()); // the user is told nothing when the page cannot be opened
}
