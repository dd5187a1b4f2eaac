#pragma once
// The application object: the program's start-up and shutdown, its shared settings and
// the remembered placement of the main window.
#include "platform/colorref.h"
#include "platform/placement.h"
#include "platform/profile.h"

#include <QString>
#include <memory>
#include <optional>

class QWidget;
class QObject;

constexpr int ID_HELP = 57670;

// The eight settings that decide the look, named after their profile values; the settings
// dialog edits them and every paint reads them.
struct LookSettings {
    COLORREF FondCouleur = 0x00FF0000;
    COLORREF AxeCouleur = 0x00000000;
    COLORREF BordureCouleur = 0x000000FF;
    int BordureEpaisseur = 5;
    QString CaracteresPolice = QStringLiteral("Calibri");
    int CaracteresTaille = 20;
    COLORREF CaracteresCouleur = 0x00000000;
    COLORREF CaracteresFond = 0x00FFFFFF;
};

class CTavrel2App : public LookSettings {
public:
    CTavrel2App();
    ~CTavrel2App();
    CTavrel2App(const CTavrel2App&) = delete;
    CTavrel2App& operator=(const CTavrel2App&) = delete;

    // The one application object while it exists.
    static CTavrel2App* instance();

    // Runs the whole program; needs a QApplication. Returns the process exit code.
    int InitInstance();

    // Fixes the profile location: organisation `key`, application m_appName.
    void SetRegistryKey(const QString& key);
    Profile& profile();

    void LoadSettings();
    void SaveSettings();
    void LoadWindowPlacement(const QWidget* mainWindow);
    void SaveWindowPlacement();

    // Help command: opens html/explication.htm beside the executable, or installed in
    // ../share/tavrel/html.
    void OpenHelp();
    // The installed "Version" text of the machine-wide product settings, if any.
    std::optional<QString> GetVersionText() const;
    // Path the help command opens.
    QString HelpPath() const;

    // Directory of the executable, without a trailing slash; empty when unknown.
    QString m_programDir;
    // Profile application name: the executable's base name unless set otherwise.
    QString m_appName;
    // The main window while it runs (F1 reaches the help only while it exists).
    QWidget* m_pMainWnd = nullptr;

    // Shared settings, named after their profile values in section "Parametres": the eight
    // of the look (inherited), then these.
    // Stored edges of the mask opening; the names do not follow their meaning:
    // CacheX = top, CacheY = left, CacheCX = bottom, CacheCY = right.
    int CacheX = 10;
    int CacheY = 10;
    int CacheCX = 50;
    int CacheCY = 50;
    int ReperesLargeur = 55;

    WINDOWPLACEMENT m_placement;

private:
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<QObject> m_helpKeyFilter;
};

// Qt's own French texts (colour dialog, context menus) for this application; false when the
// translation is not installed, and Qt then speaks English.
bool InstallQtFrenchTranslation();

// Every part of the program reaches the application object through this.
inline CTavrel2App* AfxGetApp() { return CTavrel2App::instance(); }
