/*
 * Keeps the combinations named in the settings bound through a backend and reports which could not
 * be had. The constructor wires the backend's signals, then bindAll() turns the settings into
 * bindings, and it runs again when the settings change. The backend's bound() answer lands in
 * m_refused, and tellUnavailable() merges it with the set-aside shortcuts into m_unavailable.
 * Action numbers given to the backend are Settings::Key values, cast back when they return.
 */
#include "desktop/globalshortcuts.h"

#include "desktop/portalshortcuts.h"
#include "desktop/shortcutfallback.h"
#include "desktop/x11keygrabber.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>

namespace
{
bool isMove(Settings::Key key)
{
    return key == Settings::LineDownShortcut || key == Settings::LineUpShortcut ||
           key == Settings::ColumnRightShortcut || key == Settings::ColumnLeftShortcut;
}
} // namespace

GlobalShortcuts::GlobalShortcuts(Settings& settings, std::unique_ptr<ShortcutBackend> backend,
                                 QObject* parent)
    : QObject(parent), m_settings(settings), m_backend(std::move(backend))
{
    // Connected before bindAll() below, since a backend may emit bound() from inside bind() and
    // that answer would be lost.
    if (m_backend) {
        connect(m_backend.get(), &ShortcutBackend::activated, this,
                [this](int action) { emit activated(Settings::Key(action)); });
        connect(m_backend.get(), &ShortcutBackend::bound, this, [this](const QList<int>& keys) {
            m_refused.clear();
            for (int k : keys)
                m_refused.append(Settings::Key(k));
            tellUnavailable();
        });
    }
    connect(&m_settings, &Settings::shortcutsChanged, this, &GlobalShortcuts::bindAll);
    bindAll();
}

void GlobalShortcuts::tellUnavailable()
{
    // A combination the profile gave to two actions could not be had by the later one either.
    QList<Settings::Key> unavailable;
    const QList<Settings::Key> setAside = m_settings.setAsideShortcuts();
    // Walking the table gives a fixed order without duplicates, so the comparison below sees a
    // change only when the set itself differs.
    for (int k = Settings::kFirstShortcut; k <= Settings::kLastShortcut; ++k)
        if (m_refused.contains(Settings::Key(k)) || setAside.contains(Settings::Key(k)))
            unavailable.append(Settings::Key(k));
    if (unavailable == m_unavailable) return;
    m_unavailable = unavailable;
    emit unavailableChanged();
}

GlobalShortcuts::~GlobalShortcuts() = default;

std::unique_ptr<ShortcutBackend> GlobalShortcuts::desktopBackend()
{
    // In a Wayland session the X server sees only the keys of X clients: the portal first,
    // kept only where it really binds; the X grabs otherwise.
    const bool wayland = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                         qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland");
    if (wayland && PortalShortcuts::isOffered(QDBusConnection::sessionBus()))
        return std::make_unique<ShortcutFallback>(
            std::make_unique<PortalShortcuts>(QDBusConnection::sessionBus()),
            [] { return std::unique_ptr<ShortcutBackend>(X11KeyGrabber::create()); });
    return X11KeyGrabber::create();
}

void GlobalShortcuts::setSuspended(bool suspended)
{
    if (m_backend) m_backend->setSuspended(suspended);
}

void GlobalShortcuts::bindAll()
{
    QList<ShortcutBackend::Binding> bindings;
    QList<Settings::Key> none;
    for (int k = Settings::kFirstShortcut; k <= Settings::kLastShortcut; ++k) {
        const auto key = Settings::Key(k);
        const QKeySequence keys = m_settings.shortcut(key);
        // An unset shortcut is neither bound nor unavailable, and keys[0] below needs a first
        // combination to exist; later combinations of a sequence are not used.
        if (keys.isEmpty()) continue;
        bindings.append({k, QString::fromLatin1(Settings::declaration(key).name),
                         QCoreApplication::translate("GlobalShortcuts", "Tavrel : %1")
                             .arg(Settings::shortcutName(key)),
                         keys[0], isMove(key)});
        none.append(key);
    }
    if (m_backend)
        m_backend->bind(bindings); // a backend may answer later
    else
        m_refused = none;
    // If the backend has not answered yet, m_refused still holds its previous answer; the
    // set-aside part is already current.
    tellUnavailable();
}
