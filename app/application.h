#pragma once
// The application object: the program's start-up and shutdown, its shared settings and
// the remembered placement of the main window.
#include "core/placement.h"
#include "core/profile.h"
#include "core/settings.h"

#include <QString>
#include <memory>
#include <optional>

class OverlayWindow;
class QWidget;
class QObject;

class Application
{
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the whole program; needs a QApplication. Returns the process exit code.
    int run();

    // Fixes the profile location: organisation `key`, application m_appName.
    void openProfile(const QString& key);
    Profile& profile();

    void loadSettings();
    void saveSettings();
    void loadWindowPlacement(const QWidget* mainWindow);
    // Places the main window as the profile says and stores its placement when it ends
    // through "Quitter".
    void attachMainWindow(OverlayWindow& window);
    void saveWindowPlacement();

    // Help command: opens html/explication.htm beside the executable, or installed in
    // ../share/tavrel/html.
    void openHelp();
    // Path the help command opens.
    QString helpPath() const;

    // Directory of the executable, without a trailing slash; empty when unknown.
    QString m_programDir;
    // Profile application name: the executable's base name unless set otherwise.
    QString m_appName;
    // The main window while it runs (F1 reaches the help only while it exists).
    QWidget* m_mainWindow = nullptr;

    // The user's settings, handed to every window that needs them.
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }

    WINDOWPLACEMENT m_placement;

private:
    Settings m_settings;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<QObject> m_helpKeyFilter;
};
