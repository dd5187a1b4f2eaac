// The program as a screen reader sees it: over AT-SPI, on the accessibility bus that the
// desktop's bus launcher starts once assistive technology is switched on. Every button of the
// strip and of the band is described; the about box's two links are links that the keyboard
// reaches, opened by their action, by Return and by Space; the shortcut fields of « Réglages »
// are editable text whose text is their combination.
#include "core/qttranslation.h"
#include "core/settings.h"
#include "e2e.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

using namespace e2e;

namespace
{
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
// AT-SPI's state bits, as its constants number them.
constexpr int kStateEditable = 7;
constexpr int kStateFocusable = 11;
constexpr int kStateFocused = 12;

// One object of an application's tree, as AT-SPI names it.
struct Node {
    QString service;
    QString path;
    bool isNull() const { return service.isEmpty(); }
};

// The session bus of the test's own, with no service that could be started on demand, and the
// accessibility bus its launcher makes: what a desktop has once a screen reader asked for it.
class AccessibilityBus
{
public:
    ~AccessibilityBus() { stop(); }

    bool start(const Session& x, const QString& dir)
    {
        m_session = QStringLiteral("unix:path=") + dir + QStringLiteral("/session-bus");
        QFile config(dir + QStringLiteral("/session-bus.conf"));
        if (!config.open(QIODevice::WriteOnly)) return false;
        config.write("<busconfig><type>session</type><listen>" + m_session.toUtf8() +
                     "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                     "<allow own=\"*\"/></policy></busconfig>");
        config.close();
        for (QProcess* p : {&m_daemon, &m_launcher})
            dieWithParent(*p);
        m_daemon.setStandardOutputFile(QProcess::nullDevice());
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config.fileName()});
        if (!m_daemon.waitForStarted() ||
            !waitFor([&] { return QFile::exists(dir + QStringLiteral("/session-bus")); }))
            return false;

        QProcessEnvironment env = x.environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_session);
        // The launcher keeps the switch in the desktop's settings: in memory here, where no
        // settings service runs, so that the switch holds.
        env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        m_launcher.setProcessEnvironment(env);
        m_launcher.setStandardOutputFile(QProcess::nullDevice());
        m_launcher.setStandardErrorFile(QProcess::nullDevice());
        m_launcher.start(QStringLiteral("/usr/libexec/at-spi-bus-launcher"),
                         {QStringLiteral("--launch-immediately")});
        if (!m_launcher.waitForStarted()) return false;

        QDBusConnection session = QDBusConnection::connectToBus(m_session, QStringLiteral("s"));
        if (!session.isConnected()) return false;
        const QString bus = QStringLiteral("org.a11y.Bus");
        const QString busPath = QStringLiteral("/org/a11y/bus");
        if (!waitFor([&] { return session.interface()->isServiceRegistered(bus).value(); }))
            return false;
        // What a screen reader does at its start: assistive technology is on.
        QDBusMessage enable = QDBusMessage::createMethodCall(
            bus, busPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        enable << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
               << QVariant::fromValue(QDBusVariant(true));
        if (session.call(enable).type() == QDBusMessage::ErrorMessage) return false;
        const QDBusMessage address = session.call(QDBusMessage::createMethodCall(
            bus, busPath, QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (address.type() != QDBusMessage::ReplyMessage) return false;
        m_a11y = QDBusConnection::connectToBus(address.arguments().value(0).toString(),
                                               QStringLiteral("a11y"));
        return m_a11y.isConnected();
    }

    void stop()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("a11y"));
        QDBusConnection::disconnectFromBus(QStringLiteral("s"));
        for (QProcess* p : {&m_launcher, &m_daemon})
            endProcess(*p);
    }

    QString sessionAddress() const { return m_session; }

    QDBusMessage call(const Node& n, const QString& iface, const QString& method,
                      const QVariantList& args = {}) const
    {
        QDBusMessage m = QDBusMessage::createMethodCall(n.service, n.path, iface, method);
        m.setArguments(args);
        return m_a11y.call(m, QDBus::Block, 5000);
    }
    QVariant property(const Node& n, const QString& iface, const QString& name) const
    {
        const QDBusMessage r = call(n, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {iface, name});
        return r.arguments().value(0).value<QDBusVariant>().variant();
    }

    QList<Node> children(const Node& n) const
    {
        QList<Node> out;
        const QDBusMessage r = call(n, kAccessible, QStringLiteral("GetChildren"));
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return out;
        const QDBusArgument arg = r.arguments().at(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            Node child;
            QDBusObjectPath path;
            arg.beginStructure();
            arg >> child.service >> path;
            arg.endStructure();
            child.path = path.path();
            out << child;
        }
        arg.endArray();
        return out;
    }
    QString name(const Node& n) const { return property(n, kAccessible, "Name").toString(); }
    QString description(const Node& n) const
    {
        return property(n, kAccessible, "Description").toString();
    }
    QString role(const Node& n) const
    {
        return call(n, kAccessible, QStringLiteral("GetRoleName")).arguments().value(0).toString();
    }
    bool hasState(const Node& n, int state) const
    {
        const QDBusMessage r = call(n, kAccessible, QStringLiteral("GetState"));
        const auto bits = qdbus_cast<QList<uint>>(r.arguments().value(0));
        return bits.size() > state / 32 && (bits.at(state / 32) >> (state % 32)) & 1u;
    }
    int actionCount(const Node& n) const
    {
        return property(n, QStringLiteral("org.a11y.atspi.Action"), "NActions").toInt();
    }
    bool doAction(const Node& n, int i = 0) const
    {
        const QDBusMessage r =
            call(n, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {i});
        return r.type() == QDBusMessage::ReplyMessage && r.arguments().value(0).toBool();
    }
    QString text(const Node& n) const
    {
        return call(n, QStringLiteral("org.a11y.atspi.Text"), QStringLiteral("GetText"), {0, -1})
            .arguments()
            .value(0)
            .toString();
    }

    // The windows of every application the registry knows.
    QList<Node> windows() const
    {
        QList<Node> out;
        const Node root{QStringLiteral("org.a11y.atspi.Registry"),
                        QStringLiteral("/org/a11y/atspi/accessible/root")};
        for (const Node& app : children(root))
            out << children(app);
        return out;
    }
    // The window named `title`, waited for; null when it did not come.
    Node window(const QString& title) const
    {
        Node found;
        waitFor([&] {
            for (const Node& w : windows())
                if (name(w) == title) found = w;
            return !found.isNull();
        });
        return found;
    }
    // Every object below `top` whose role is `role` (all of them for an empty one).
    QList<Node> below(const Node& top, const QString& role = {}) const
    {
        QList<Node> out;
        for (const Node& c : children(top)) {
            if (role.isEmpty() || this->role(c) == role) out << c;
            out << below(c, role);
        }
        return out;
    }
    // The object below `top` that has the keyboard, by its name; empty when none.
    QString focused(const Node& top) const
    {
        for (const Node& c : below(top))
            if (hasState(c, kStateFocused)) return name(c);
        return {};
    }
    Node named(const Node& top, const QString& n) const
    {
        for (const Node& c : below(top))
            if (name(c) == n) return c;
        return {};
    }

private:
    QString m_session;
    QProcess m_daemon;
    QProcess m_launcher;
    QDBusConnection m_a11y{QString()};
};

QStringList openedAddresses(const Session& x)
{
    QFile log(x.openerLog());
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
} // namespace

class TestE2EAccessibility : public QObject, public OverlaySuite
{
    Q_OBJECT

    QTemporaryDir m_dir;
    AccessibilityBus m_bus;
    App m_app;
    Node m_main;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A program that believes itself under QtTest keeps its accessibility bridge off: the
        // program is not the test.
        qunsetenv("QT_QTESTLIB_RUNNING");
        QVERIFY(m_x.start());
        QVERIFY2(m_bus.start(m_x, m_dir.path()), "the accessibility bus did not start");
        QProcessEnvironment env;
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.sessionAddress());
        QVERIFY(startWindow(m_app, env));
        m_main = m_bus.window(QStringLiteral("Tavrel Quenor / Claire Dumontet (IPERA)"));
        QVERIFY2(!m_main.isNull(), "the main window never showed over AT-SPI");
    }

    // Each button says what it does, the band's « + », « - » and « Verrou » included.
    void buttonsAreDescribed()
    {
        QStringList names;
        for (const Node& b : m_bus.below(m_main, QStringLiteral("push button"))) {
            const QString name = m_bus.name(b);
            names << name;
            QVERIFY2(!m_bus.description(b).isEmpty(), qPrintable(name));
            QVERIFY2(m_bus.actionCount(b) > 0, qPrintable(name));
        }
        for (const char* expected : {"Quitter", "Aide", "Maximiser", "Minimiser", "Restaurer",
                                     "R\u00E9glages", "+", "-", "Verrou"})
            QVERIFY2(names.contains(QString::fromUtf8(expected)), expected);
    }

    void aboutBoxLinks()
    {
        const Node help = m_bus.named(m_main, QStringLiteral("Aide"));
        QVERIFY(!help.isNull());
        QVERIFY(m_bus.doAction(help));
        const Node box = m_bus.window(QStringLiteral("A Propos du Tavrel Quenor"));
        QVERIFY2(!box.isNull(), "the about box did not open from its button's action");
        const QList<Node> links = m_bus.below(box, QStringLiteral("link"));
        QCOMPARE(links.size(), 2);
        QStringList addresses;
        for (const Node& link : links) {
            const QString address = m_bus.name(link);
            addresses << address;
            QVERIFY2(address.startsWith(QStringLiteral("http")), qPrintable(address));
            QVERIFY2(m_bus.description(link).contains(address), qPrintable(address));
            QVERIFY2(m_bus.hasState(link, kStateFocusable), qPrintable(address));
            QCOMPARE(m_bus.actionCount(link), 1);
        }
        const Node openHelp = m_bus.named(box, QStringLiteral("Ouvrir l'aide"));
        QVERIFY(!openHelp.isNull());
        QVERIFY(!m_bus.description(openHelp).isEmpty());

        // The action opens the link, as a press does.
        QVERIFY(m_bus.doAction(links[0]));
        QVERIFY2(waitFor([&] { return openedAddresses(m_x) == QStringList{addresses[0]}; }),
                 "the first link's action did not open its address");

        // Tab reaches the second link (the focus is said over AT-SPI too); Return and Space
        // open it.
        // Three stops in the box: at most three presses reach any of them.
        for (int press = 0; press < 3 && m_bus.focused(box) != addresses[1]; ++press) {
            const QString before = m_bus.focused(box);
            m_x.key(QStringLiteral("Tab"));
            QVERIFY2(waitFor([&] { return m_bus.focused(box) != before; }),
                     "Tab did not move the focus in the about box");
        }
        QCOMPARE(m_bus.focused(box), addresses[1]);
        m_x.key(QStringLiteral("Return"));
        QVERIFY2(waitFor([&] { return openedAddresses(m_x).size() == 2; }),
                 "Return did not open the focused link");
        m_x.key(QStringLiteral("space"));
        QVERIFY2(waitFor([&] { return openedAddresses(m_x).size() == 3; }),
                 "Space did not open the focused link");
        QCOMPARE(openedAddresses(m_x).mid(1), (QStringList{addresses[1], addresses[1]}));

        m_x.key(QStringLiteral("Escape"));
        QVERIFY2(waitFor([&] {
                     for (const Node& w : m_bus.windows())
                         if (m_bus.name(w) == QLatin1String("A Propos du Tavrel Quenor"))
                             return false;
                     return true;
                 }),
                 "Escape did not close the about box");
    }

    void shortcutFieldsAreEditableText()
    {
        const Node settingsButton = m_bus.named(m_main, QStringLiteral("R\u00E9glages"));
        QVERIFY(m_bus.doAction(settingsButton));
        const Node dialog = m_bus.window(QStringLiteral("Options - Tavrel Quenor"));
        QVERIFY2(!dialog.isNull(), "« Réglages » did not open from its button's action");
        // The combinations as the program writes them, in the language it speaks.
        installQtFrenchTranslation();
        Settings defaults;
        for (int k = Settings::kFirstShortcut; k <= Settings::kLastShortcut; ++k) {
            const QString name = Settings::shortcutName(Settings::Key(k));
            const Node field = m_bus.named(dialog, name);
            QVERIFY2(!field.isNull(), qPrintable(name));
            QVERIFY2(m_bus.hasState(field, kStateEditable), qPrintable(name));
            QVERIFY2(m_bus.hasState(field, kStateFocusable), qPrintable(name));
            QCOMPARE(m_bus.text(field),
                     defaults.shortcut(Settings::Key(k)).toString(QKeySequence::NativeText));
        }
        // A combination typed into the first field is what the field's text says next.
        const Node first = m_bus.named(dialog, Settings::shortcutName(Settings::kFirstShortcut));
        QVERIFY(m_bus
                    .call(first, QStringLiteral("org.a11y.atspi.Component"),
                          QStringLiteral("GrabFocus"))
                    .type() == QDBusMessage::ReplyMessage);
        QVERIFY2(waitFor([&] { return m_bus.hasState(first, kStateFocused); }),
                 "the first shortcut field did not take the focus");
        m_x.key(QStringLiteral("ctrl+alt+j"));
        QVERIFY2(waitFor([&] { return m_bus.text(first) == QLatin1String("Ctrl+Alt+J"); }),
                 qPrintable(m_bus.text(first)));
        m_x.key(QStringLiteral("Escape"));
    }

    void cleanupTestCase()
    {
        m_app.kill();
        m_bus.stop();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2EAccessibility)
#include "tst_e2e_accessibility.moc"
