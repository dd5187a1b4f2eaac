#pragma once
// The application object: the program's start-up and shutdown, its shared settings and
// the remembered placement of the main window.
#include "app/singleinstance.h"
#include "core/placement.h"
#include "core/profile.h"
#include "core/settings.h"

#include <QString>
#include <memory>
#include <optional>

class GlobalShortcuts;
class OverlayWindow;
class QWidget;
class QObject;

// Gives the window the shortcuts' presses and tells it which could not be had.
void connectShortcuts(GlobalShortcuts& shortcuts, OverlayWindow& window);

// Carries out what a later start asked of the running copy: what the shortcut of the same name
// does, and for the settings and the end what the tray icon's entries do.
void runRequest(OverlayWindow& window, SingleInstance::Request request);

class Application
{
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Runs the whole program, or hands `request` to the copy that runs already; needs a
    // QApplication. Returns the process exit code.
    int run(SingleInstance::Request request = SingleInstance::Request::Show);

    // Fixes the profile location: organisation `key`, application profileName().
    void openProfile(const QString& key);
    Profile& profile();

    void loadSettings();
    void saveSettings();
    void loadWindowPlacement(const QWidget* mainWindow);
    // Places the main window as the profile says and stores its placement when it ends
    // through "Quitter".
    void attachMainWindow(OverlayWindow& window);
    // Puts the placement into the profile, to be written with the next save.
    void putWindowPlacement();
    void saveWindowPlacement();

    // Help command: opens html/explication.htm (explication_en.htm in English) beside the
    // executable, or installed in ../share/tavrel/html.
    void openHelp();
    // Path the help command opens.
    QString helpPath() const;

    // Directory of the executable, without a trailing slash; empty when unknown.
    QString programDir() const { return m_programDir; }
    void setProgramDir(const QString& dir) { m_programDir = dir; }
    // Profile application name: the executable's base name unless set otherwise.
    QString profileName() const { return m_appName; }
    void setProfileName(const QString& name) { m_appName = name; }
    // The main window while it runs (F1 reaches the help only while it exists).
    QWidget* mainWindow() const { return m_mainWindow; }
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

    // The user's settings, handed to every window that needs them.
    Settings& settings() { return m_settings; }
    const Settings& settings() const { return m_settings; }

    // The main window's placement as last loaded or to be stored next.
    const WindowPlacement& placement() const { return m_placement; }
    void setPlacement(const WindowPlacement& placement) { m_placement = placement; }

private:
    QString m_programDir;
    QString m_appName;
    QWidget* m_mainWindow = nullptr;
    WindowPlacement m_placement;
    Settings m_settings;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<QObject> m_helpKeyFilter;
};
