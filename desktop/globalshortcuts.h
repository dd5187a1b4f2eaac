#pragma once
// The program's shortcuts that work while another program has the keyboard focus: it takes
// the combinations the settings name, through the way the desktop offers (the portal in a
// Wayland session when there is one, else the X server), takes them again when they change,
// and says which it could not have.
#include "core/settings.h"
#include "desktop/shortcutbackend.h"

#include <QList>
#include <QObject>
#include <memory>

class GlobalShortcuts : public QObject
{
    Q_OBJECT
public:
    // Takes the settings' combinations now, through `backend`; with none, every
    // combination is unavailable.
    GlobalShortcuts(Settings& settings, std::unique_ptr<ShortcutBackend> backend,
                    QObject* parent = nullptr);
    ~GlobalShortcuts() override;
    // The desktop's way: the portal in a Wayland session that offers it, as long as it binds,
    // with the X server's grabs for what it does not; the grabs alone on an X server; nothing
    // otherwise.
    static std::unique_ptr<ShortcutBackend> desktopBackend();

    // While a settings field records keys, the program lets its own grabs go.
    void setSuspended(bool suspended);

    // The shortcut settings whose combinations could not be had, and those set aside as
    // another's when the profile was read, in the table's order.
    QList<Settings::Key> unavailable() const { return m_unavailable; }

signals:
    // The combination of this shortcut setting was pressed.
    void activated(Settings::Key action);
    void unavailableChanged();

private:
    void bindAll();
    void tellUnavailable();

    Settings& m_settings;
    std::unique_ptr<ShortcutBackend> m_backend;
    QList<Settings::Key> m_refused; // as the backend last answered
    QList<Settings::Key> m_unavailable;
};
