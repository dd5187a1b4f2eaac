#pragma once
// Shortcuts through the desktop portal (org.freedesktop.portal.GlobalShortcuts on the session
// bus), the way a native Wayland session offers them: the program opens a session, asks for
// its shortcuts with a preferred combination each, and hears "Activated" when one is used.
// The desktop has the last word on the keys; an action it did not bind is unavailable.
#include "desktop/shortcutbackend.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

class QTimer;

// One entry of the interface's shortcut lists, a(sa{sv}).
struct PortalShortcut {
    QString id;
    QVariantMap properties; // "description", "preferred_trigger", "trigger_description"
};
Q_DECLARE_METATYPE(PortalShortcut)
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);

// The portal's text for a combination ("CTRL+ALT+Page_Down"); empty when the key has no
// name there.
QString portalTrigger(QKeyCombination keys);

class PortalShortcuts : public ShortcutBackend
{
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.GlobalShortcuts";
    // How long the portal has to open a session before it is taken for one that cannot.
    static constexpr int kSessionPatienceMs = 5000;
    void setSessionPatience(int ms);

    explicit PortalShortcuts(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalShortcuts() override;
    // Whether the bus has a portal that offers global shortcuts.
    static bool isOffered(const QDBusConnection& bus);

    void bind(const QList<Binding>& bindings) override;

private slots:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void shortcutActivated(const QDBusMessage& signal);

private:
    // The path the portal will answer a request made with `token` on, watched for its
    // Response before the request is made.
    QString requestPath(const QString& token) const;
    QString watchRequest(const char* slot);
    void dropRequest();
    // Makes the call; an error answer to it fails the binding.
    void call(const QDBusMessage& message);
    void closeSession();
    void fail();

    QDBusConnection m_bus;
    QList<Binding> m_bindings;
    QString m_session;
    QString m_request; // the request whose answer is awaited
    const char* m_requestSlot = nullptr;
    int m_tokens = 0;
    QTimer* m_patience; // runs while the session is awaited
};
