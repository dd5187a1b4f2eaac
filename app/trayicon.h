#pragma once
// The program's icon in the desktop's notification area, where the desktop has one: its menu
// reaches the window's main commands, the window hidden or not.
#include <QObject>
#include <functional>

class OverlayWindow;
class QAction;
class QMenu;
class QSystemTrayIcon;

class TrayIcon : public QObject
{
    Q_OBJECT
public:
    // `openHelp` is the help command, as F1 gives it.
    TrayIcon(OverlayWindow& window, std::function<void()> openHelp, QObject* parent = nullptr);
    ~TrayIcon() override;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // The entries, in the menu's order: "Afficher / masquer", "Mode Cache", "Mode Repère",
    // "Réglages", "Aide", "Quitter".
    QMenu& menu() { return *m_menu; }
    QSystemTrayIcon& icon() { return *m_icon; }

private:
    // Runs `command` unless a dialog of the program holds the user's attention, which is
    // brought forward instead.
    void whenFree(const std::function<void()>& command);
    void chooseMode(int index);

    OverlayWindow& m_window;
    std::function<void()> m_openHelp;
    QMenu* m_menu;
    QSystemTrayIcon* m_icon;
    QAction* m_modes[2];
};
