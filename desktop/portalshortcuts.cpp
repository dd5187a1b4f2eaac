/*
 * Obtains shortcuts over D-Bus in a chain of asynchronous steps: bind() asks for a session,
 * sessionCreated() uses it to ask for the shortcuts, and shortcutsBound() compares the reply with
 * what was asked and emits bound(). One request is awaited at a time, its path in m_request, and
 * dropRequest() ends the wait before the next step. An error, a refusal or a session that takes
 * too long ends in fail(), which reports the bindings with keys as unavailable. Activations count
 * only while their session matches m_session.
 */
#include "desktop/portalshortcuts.h"

#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace
{
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString kSessionInterface = QStringLiteral("org.freedesktop.portal.Session");

struct TriggerName {
    int key;
    const char* name;
};
// Names follow the X keysym spelling, where case counts: "space" but "BackSpace". Keys missing
// here and outside the ranges in portalTrigger() get no trigger.
constexpr TriggerName kTriggerNames[] = {
    {Qt::Key_PageDown, "Page_Down"},
    {Qt::Key_PageUp, "Page_Up"},
    {Qt::Key_Left, "Left"},
    {Qt::Key_Right, "Right"},
    {Qt::Key_Up, "Up"},
    {Qt::Key_Down, "Down"},
    {Qt::Key_Home, "Home"},
    {Qt::Key_End, "End"},
    {Qt::Key_Insert, "Insert"},
    {Qt::Key_Delete, "Delete"},
    {Qt::Key_Escape, "Escape"},
    {Qt::Key_Tab, "Tab"},
    {Qt::Key_Return, "Return"},
    {Qt::Key_Space, "space"},
    {Qt::Key_Pause, "Pause"},
    {Qt::Key_Print, "Print"},
    {Qt::Key_Backspace, "BackSpace"},
};

void registerTypes()
{
    // The local static makes the registration run once however many objects are made; the list
    // type must be known before sessionCreated() can marshal it.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        return true;
    }();
    Q_UNUSED(registered);
}

// An object path handed back as a path or, by some portals, as a string.
QString pathOf(const QVariant& v)
{
    if (v.canConvert<QDBusObjectPath>()) return v.value<QDBusObjectPath>().path();
    return v.toString();
}
} // namespace

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    // Begin and end give the (sa{sv}) structure; operator>> must read the fields in the same
    // order.
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

// Puts the modifiers in a fixed order and the key name last: Ctrl+Shift+A gives "CTRL+SHIFT+a",
// and F5 is numbered Key_F5 - Key_F1 + 1 = 5.
QString portalTrigger(QKeyCombination keys)
{
    const int key = int(keys.key());
    QString name;
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        name = QChar(key).toLower();
    else if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        name = QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    for (const TriggerName& t : kTriggerNames)
        if (t.key == key) name = QString::fromLatin1(t.name);
    if (name.isEmpty()) return QString();
    QStringList parts;
    const Qt::KeyboardModifiers m = keys.keyboardModifiers();
    if (m & Qt::ControlModifier) parts << QStringLiteral("CTRL");
    if (m & Qt::AltModifier) parts << QStringLiteral("ALT");
    if (m & Qt::ShiftModifier) parts << QStringLiteral("SHIFT");
    if (m & Qt::MetaModifier) parts << QStringLiteral("LOGO");
    parts << name;
    return parts.join(u'+');
}

PortalShortcuts::PortalShortcuts(const QDBusConnection& bus, QObject* parent)
    : ShortcutBackend(parent), m_bus(bus), m_patience(new QTimer(this))
{
    registerTypes();
    m_patience->setSingleShot(true);
    m_patience->setInterval(kSessionPatienceMs);
    connect(m_patience, &QTimer::timeout, this, &PortalShortcuts::fail);
    // This subscription lasts for the object's life and is not tied to a session, so
    // shortcutActivated() checks the session itself.
    m_bus.connect(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                  QString::fromLatin1(kInterface), QStringLiteral("Activated"), this,
                  SLOT(shortcutActivated(QDBusMessage)));
}

PortalShortcuts::~PortalShortcuts()
{
    dropRequest();
    closeSession();
}

void PortalShortcuts::setSessionPatience(int ms)
{
    m_patience->setInterval(ms);
}

bool PortalShortcuts::isOffered(const QDBusConnection& bus)
{
    if (!bus.isConnected()) return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QString::fromLatin1(kInterface) << QStringLiteral("version");
    // A portal answers at once; one that does not is as good as none.
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    // An error or a timeout is not a ReplyMessage, and a value that is no number converts to 0, so
    // both count as no portal.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt() >= 1;
}

// A bus name of ":1.42" loses its colon and has its dot replaced, so with token "tavrel1" the path
// ends in "request/1_42/tavrel1".
QString PortalShortcuts::requestPath(const QString& token) const
{
    QString sender = m_bus.baseService();
    sender.remove(0, 1).replace(u'.', u'_');
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

QString PortalShortcuts::watchRequest(const char* slot)
{
    dropRequest();
    // The counter makes a new path for each request, so a late answer to an abandoned one does not
    // reach the new slot.
    const QString token = QStringLiteral("tavrel%1").arg(++m_tokens);
    m_request = requestPath(token);
    m_requestSlot = slot;
    m_bus.connect(QString::fromLatin1(kService), m_request, kRequestInterface,
                  QStringLiteral("Response"), this, slot);
    return token;
}

void PortalShortcuts::dropRequest()
{
    m_patience->stop();
    if (m_request.isEmpty()) return;
    m_bus.disconnect(QString::fromLatin1(kService), m_request, kRequestInterface,
                     QStringLiteral("Response"), this, m_requestSlot);
    m_request.clear();
}

void PortalShortcuts::closeSession()
{
    if (m_session.isEmpty()) return;
    m_bus.send(QDBusMessage::createMethodCall(QString::fromLatin1(kService), m_session,
                                              kSessionInterface, QStringLiteral("Close")));
    // Cleared at once, without waiting for an answer, so a late Activated from the closed session
    // no longer matches.
    m_session.clear();
}

void PortalShortcuts::fail()
{
    // Dropped first, so a late Response cannot follow this answer with a second one.
    dropRequest();
    closeSession();
    QList<int> all;
    for (const Binding& b : std::as_const(m_bindings))
        if (int(b.keys.key()) != 0) all.append(b.action);
    emit bound(all);
}

void PortalShortcuts::bind(const QList<Binding>& bindings)
{
    // A session binds once: new keys take a new session.
    closeSession();
    m_bindings = bindings;
    const QString token = watchRequest(SLOT(sessionCreated(uint, QVariantMap)));
    QDBusMessage create = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
        QStringLiteral("CreateSession"));
    create << QVariantMap{{QStringLiteral("handle_token"), token},
                          {QStringLiteral("session_handle_token"), token}};
    // The session comes at once or not at all (the desktop asks the user nothing for it).
    m_patience->start();
    call(create);
}

void PortalShortcuts::call(const QDBusMessage& message)
{
    // A portal without the service behind it answers the call itself with an error (no such
    // interface) and never sends the Response.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    // Copied so that an error for a request since replaced or dropped is told apart from one for
    // the current request and ignored.
    const QString request = m_request;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, request](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                if (w->isError() && request == m_request) fail();
            });
}

void PortalShortcuts::sessionCreated(uint response, const QVariantMap& results)
{
    dropRequest();
    m_session = pathOf(results.value(QStringLiteral("session_handle")));
    if (response != 0 || m_session.isEmpty()) {
        // Emptied so that fail() sends no Close for a session that was refused.
        m_session.clear();
        fail();
        return;
    }
    QList<PortalShortcut> shortcuts;
    for (const Binding& b : std::as_const(m_bindings)) {
        if (int(b.keys.key()) == 0) continue;
        QVariantMap properties{{QStringLiteral("description"), b.description}};
        const QString trigger = portalTrigger(b.keys);
        // A key without a portal name is still asked for, with no preference, and the desktop may
        // assign a combination.
        if (!trigger.isEmpty()) properties.insert(QStringLiteral("preferred_trigger"), trigger);
        shortcuts.append({b.id, properties});
    }
    const QString token = watchRequest(SLOT(shortcutsBound(uint, QVariantMap)));
    QDBusMessage bindCall = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kPath), QString::fromLatin1(kInterface),
        QStringLiteral("BindShortcuts"));
    bindCall << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariant::fromValue(shortcuts)
             << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    // No timer runs for this step: the desktop may show the user a dialog, which can stay open for
    // long.
    call(bindCall);
}

void PortalShortcuts::shortcutsBound(uint response, const QVariantMap& results)
{
    dropRequest();
    if (response != 0) {
        fail();
        return;
    }
    QStringList had;
    const QVariant list = results.value(QStringLiteral("shortcuts"));
    // The nested list arrives undecoded as a QDBusArgument. If it is absent, had stays empty and
    // the bindings with keys are reported unavailable; if two were asked for and one id comes
    // back, the other's action is reported.
    if (list.canConvert<QDBusArgument>()) {
        QList<PortalShortcut> shortcuts;
        list.value<QDBusArgument>() >> shortcuts;
        for (const PortalShortcut& s : std::as_const(shortcuts))
            had << s.id;
    }
    QList<int> unavailable;
    for (const Binding& b : std::as_const(m_bindings))
        if (int(b.keys.key()) != 0 && !had.contains(b.id)) unavailable.append(b.action);
    emit bound(unavailable);
}

void PortalShortcuts::shortcutActivated(const QDBusMessage& signal)
{
    // (o session_handle, s shortcut_id, t timestamp, a{sv} options)
    const QList<QVariant> args = signal.arguments();
    // The signal can concern another session, such as one just closed by a rebind; the size check
    // guards the two arguments read.
    if (m_session.isEmpty() || args.size() < 2 || pathOf(args[0]) != m_session) return;
    const QString id = args[1].toString();
    for (const Binding& b : std::as_const(m_bindings))
        if (b.id == id) emit activated(b.action);
}
