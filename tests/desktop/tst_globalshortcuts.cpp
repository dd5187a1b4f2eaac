// Shortcuts that work while another program has the focus: the key names each way speaks, and
// the desktop portal's way against a portal of the test's own on a private bus (the X server's
// way is tested end to end).
#include "app/application.h"
#include "core/geometry.h"
#include "desktop/globalshortcuts.h"
#include "desktop/portalshortcuts.h"
#include "desktop/shortcutfallback.h"
#include "desktop/x11keygrabber.h"
#include "modes/maskpanel.h"
#include "overlay/overlaywindow.h"
#include "testmain.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

// A way of having keys that refuses the actions it is told to and answers at once.
class RefusingBackend : public ShortcutBackend
{
public:
    explicit RefusingBackend(QList<int> refused) : m_refused(std::move(refused)) {}
    void bind(const QList<Binding>& bindings) override
    {
        QList<int> unavailable;
        for (const Binding& b : bindings)
            if (m_refused.contains(b.action)) unavailable.append(b.action);
        emit bound(unavailable);
    }

private:
    QList<int> m_refused;
};

// The X grabs' stand-in behind a portal: records what it was given to take, refuses some.
class RecordingBackend : public RefusingBackend
{
public:
    RecordingBackend(QList<int> refused, QList<QList<int>>* taken)
        : RefusingBackend(std::move(refused)), m_taken(taken)
    {
    }
    void bind(const QList<Binding>& bindings) override
    {
        QList<int> actions;
        for (const Binding& b : bindings)
            actions.append(b.action);
        m_taken->append(actions);
        RefusingBackend::bind(bindings);
    }
    void press(int action) { emit activated(action); }

private:
    QList<QList<int>>* m_taken;
};

// A global-shortcuts portal as the interface describes it: sessions, bindings answered
// through Request objects' "Response", and "Activated" when the test says so. It lives on a
// thread of its own, as a portal is a process of its own: the program may wait on it.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    explicit FakePortal(const QDBusConnection& bus) : m_bus(bus) {}
    uint version() const { return 1; }

    // Read and written from both threads.
    QMutex lock;
    QStringList refused;         // ids the desktop will not bind
    QList<PortalShortcut> asked; // what the last binding asked for
    QString session;             // the last session opened
    int bindings = 0;
    int sessions = 0;
    // As under a desktop whose portal has no shortcut service behind it: the call is refused.
    bool refuseSessions = false;
    // A portal that takes the call and never answers it.
    bool answerSessions = true;
    int bindingsSoFar()
    {
        QMutexLocker hold(&lock);
        return bindings;
    }

    void activate(const QString& id, const QString& onSession = QString())
    {
        QDBusMessage m = QDBusMessage::createSignal(
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"));
        QMutexLocker hold(&lock);
        const QString on = !onSession.isEmpty() ? onSession
                           : !session.isEmpty()
                               ? session
                               : QStringLiteral("/org/freedesktop/portal/desktop/session/x/none");
        m << QVariant::fromValue(QDBusObjectPath(on)) << id << qulonglong(0) << QVariantMap();
        m_bus.send(m);
    }

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options, const QDBusMessage& call)
    {
        const QString sender = senderPart(call);
        QMutexLocker hold(&lock);
        ++sessions;
        if (refuseSessions) {
            call.setDelayedReply(true);
            m_bus.send(call.createErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                QStringLiteral("No such interface 'org.freedesktop.impl.portal.GlobalShortcuts'")));
            return {};
        }
        session =
            QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                .arg(sender, options.value(QStringLiteral("session_handle_token")).toString());
        const QString opened = session;
        const bool answer = answerSessions;
        hold.unlock();
        return respond(call, options, {{QStringLiteral("session_handle"), opened}}, answer);
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath& sessionPath,
                                  const QList<PortalShortcut>& shortcuts, const QString&,
                                  const QVariantMap& options, const QDBusMessage& call)
    {
        QMutexLocker hold(&lock);
        ++bindings;
        asked = shortcuts;
        QList<PortalShortcut> bound;
        for (const PortalShortcut& s : shortcuts)
            if (!refused.contains(s.id) && sessionPath.path() == session) bound.append(s);
        hold.unlock();
        return respond(call, options, {{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
    }

private:
    static QString senderPart(const QDBusMessage& call)
    {
        return call.service().mid(1).replace(u'.', u'_');
    }
    // The request's answer comes as a signal on its own path, after the call returned.
    QDBusObjectPath respond(const QDBusMessage& call, const QVariantMap& options,
                            const QVariantMap& results, bool answer = true)
    {
        const QString path =
            QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                .arg(senderPart(call), options.value(QStringLiteral("handle_token")).toString());
        if (!answer) return QDBusObjectPath(path);
        QTimer::singleShot(0, this, [this, path, results] {
            QDBusMessage m = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            m << uint(0) << results;
            m_bus.send(m);
        });
        return QDBusObjectPath(path);
    }
    QDBusConnection m_bus;
};

class TestGlobalShortcuts : public QObject
{
    Q_OBJECT
    QProcess m_daemon;
    QString m_address;
    int m_connections = 0;

    QDBusConnection connect()
    {
        return QDBusConnection::connectToBus(m_address, QStringLiteral("c%1").arg(++m_connections));
    }

private slots:
    void initTestCase()
    {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        // A bus of the test's own: no activation of the machine's services, nothing beyond
        // this process and the daemon.
        const QString config = tavrel_test::sandbox->root.path() + QStringLiteral("/bus.conf");
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<busconfig><type>session</type><listen>unix:tmpdir=" +
                tavrel_test::sandbox->root.path().toUtf8() +
                "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                "<allow own=\"*\"/></policy></busconfig>");
        f.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        QVERIFY2(m_daemon.waitForStarted(), "dbus-daemon did not start");
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
        QVERIFY(!m_address.isEmpty());
    }
    void cleanupTestCase()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    void keyNames_data()
    {
        QTest::addColumn<QKeyCombination>("keys");
        QTest::addColumn<uint>("keysym");
        QTest::addColumn<int>("x11Modifiers");
        QTest::addColumn<QString>("trigger");
        const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
        QTest::newRow("letter") << QKeyCombination(ctrlAlt, Qt::Key_H) << 0x68u << 0x0C
                                << "CTRL+ALT+h";
        QTest::newRow("page down") << QKeyCombination(ctrlAlt, Qt::Key_PageDown) << 0xff56u << 0x0C
                                   << "CTRL+ALT+Page_Down";
        QTest::newRow("page up") << QKeyCombination(ctrlAlt, Qt::Key_PageUp) << 0xff55u << 0x0C
                                 << "CTRL+ALT+Page_Up";
        QTest::newRow("left") << QKeyCombination(ctrlAlt, Qt::Key_Left) << 0xff51u << 0x0C
                              << "CTRL+ALT+Left";
        QTest::newRow("function key") << QKeyCombination(Qt::Key_F12) << 0xffc9u << 0 << "F12";
        QTest::newRow("digit, shift and meta")
            << QKeyCombination(Qt::ShiftModifier | Qt::MetaModifier, Qt::Key_7) << 0x37u << 0x41
            << "SHIFT+LOGO+7";
        QTest::newRow("accented capital")
            << QKeyCombination(Qt::ControlModifier, Qt::Key_Egrave) << 0xe8u << 0x04 << QString();
        QTest::newRow("times sign is no capital")
            << QKeyCombination(Qt::ControlModifier, Qt::Key_multiply) << 0xd7u << 0x04 << QString();
        QTest::newRow("no name") << QKeyCombination(Qt::ControlModifier, Qt::Key_LaunchMail) << 0u
                                 << 0x04 << QString();
    }
    void keyNames()
    {
        QFETCH(QKeyCombination, keys);
        QFETCH(uint, keysym);
        QFETCH(int, x11Modifiers);
        QFETCH(QString, trigger);
        QCOMPARE(keysymOfQtKey(keys.key()), keysym);
        QCOMPARE(int(x11ModifierMask(keys.keyboardModifiers())), x11Modifiers);
        QCOMPARE(portalTrigger(keys), trigger);
    }

    // The portal's way end to end in one process: the program opens a session, binds its
    // shortcuts with their preferred combinations, and a press the portal reports moves the
    // opening; what the portal would not bind is named unavailable.
    void portalActivationMovesTheOpening()
    {
        QDBusConnection portalBus = connect();
        QThread portalThread;
        portalThread.start();
        FakePortal portal(portalBus);
        portal.refused = {QStringLiteral("ModeSuivant")};
        portal.moveToThread(&portalThread);
        const auto stopThread = qScopeGuard([&] {
            QMetaObject::invokeMethod(
                &portal, [&] { portal.moveToThread(qApp->thread()); },
                Qt::BlockingQueuedConnection);
            portalThread.quit();
            portalThread.wait();
        });
        QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots |
                                             QDBusConnection::ExportAllProperties));
        QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        const QDBusConnection client = connect();
        QVERIFY(PortalShortcuts::isOffered(client));

        Application app;
        app.openProfile(QStringLiteral("Quenor"));
        app.loadSettings();
        app.settings().setShortcut(Settings::ColumnLeftShortcut,
                                   QKeySequence(QStringLiteral("Ctrl+Alt+Left")));
        OverlayWindow window(app.settings());
        window.setGeometry(70, 80, 500, 450);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(window.currentPanel(), window.maskPanel());
        window.maskPanel()->setOpening(geometry::fromEdges(40, 30, 160,
                                                           130)); // frame 5: inner 110 x 90

        GlobalShortcuts shortcuts(app.settings(), std::make_unique<PortalShortcuts>(client));
        QSignalSpy told(&shortcuts, &GlobalShortcuts::unavailableChanged);
        connectShortcuts(shortcuts, window);
        QTRY_COMPARE(portal.bindingsSoFar(), 1);
        QTRY_COMPARE(shortcuts.unavailable(), QList<Settings::Key>{Settings::NextModeShortcut});
        QCOMPARE(told.count(), 1);
        // Five actions have keys; each asks for its own combination under a stable name.
        QMutexLocker hold(&portal.lock);
        QCOMPARE(portal.asked.size(), 5);
        QCOMPARE(portal.asked[2].id, QStringLiteral("LigneSuivante"));
        QCOMPARE(portal.asked[2].properties.value(QStringLiteral("preferred_trigger")).toString(),
                 QStringLiteral("CTRL+ALT+Page_Down"));
        QVERIFY(
            !portal.asked[2].properties.value(QStringLiteral("description")).toString().isEmpty());
        hold.unlock();

        portal.activate(QStringLiteral("LigneSuivante"));
        QTRY_COMPARE(window.maskPanel()->opening(), geometry::fromEdges(40, 120, 160, 220));
        portal.activate(QStringLiteral("ColonnePrecedente"));
        QTRY_COMPARE(window.maskPanel()->opening(), geometry::fromEdges(0, 120, 120, 220));

        // Another session's presses, unknown names, and a peer that is not the portal saying
        // the same: nothing moves.
        portal.activate(QStringLiteral("LigneSuivante"),
                        QStringLiteral("/org/freedesktop/portal/desktop/session/x/other"));
        portal.activate(QStringLiteral("Inconnu"));
        QDBusConnection stranger = connect();
        FakePortal impostor(stranger);
        {
            QMutexLocker held(&portal.lock);
            impostor.session = portal.session;
        }
        impostor.activate(QStringLiteral("LigneSuivante"));
        QTest::qWait(200);
        QCOMPARE(window.maskPanel()->opening(), geometry::fromEdges(0, 120, 120, 220));

        // New keys take a new session; the window learns what is unavailable now.
        {
            QMutexLocker held(&portal.lock);
            portal.refused.clear();
        }
        app.settings().setShortcut(Settings::LineDownShortcut,
                                   QKeySequence(QStringLiteral("Ctrl+Alt+J")));
        QTRY_COMPARE(portal.bindingsSoFar(), 2);
        QTRY_VERIFY(shortcuts.unavailable().isEmpty());
        portal.activate(QStringLiteral("LigneSuivante"));
        QTRY_COMPARE(window.maskPanel()->opening(), geometry::fromEdges(0, 210, 120, 310));

        portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
        QDBusConnection::disconnectFromBus(portalBus.name());
        QDBusConnection::disconnectFromBus(stranger.name());
    }

    // A portal that cannot open a session (it answers its version, but the desktop has no
    // shortcut service behind it), one that never answers, and one that binds nothing are let
    // go: the X grabs take every combination, and a later change of keys goes to them alone.
    // One that binds some keeps those; the grabs take the rest. Only what neither way could
    // have is named unavailable.
    void portalThatDoesNotBindGivesWayToTheXGrabs_data()
    {
        QTest::addColumn<bool>("refuseSessions");
        QTest::addColumn<bool>("answerSessions");
        QTest::addColumn<QStringList>("portalRefuses");
        QTest::addColumn<bool>("xServer");
        QTest::addColumn<QList<int>>("xRefuses");
        QTest::addColumn<bool>("portalKept");
        QTest::addColumn<QList<int>>("xTakes");
        QTest::addColumn<QList<int>>("unavailable");
        const int toggle = Settings::ToggleShownShortcut, next = Settings::NextModeShortcut,
                  down = Settings::LineDownShortcut, up = Settings::LineUpShortcut;
        const QList<int> all{toggle, next, down, up};
        const QStringList allIds{"MasquerAfficher", "ModeSuivant", "LigneSuivante",
                                 "LignePrecedente"};
        QTest::newRow("session refused") << true << true << QStringList() << true << QList<int>{}
                                         << false << all << QList<int>{};
        QTest::newRow("session refused, one held on the X server")
            << true << true << QStringList() << true << QList<int>{down} << false << all
            << QList<int>{down};
        QTest::newRow("session refused, no X server")
            << true << true << QStringList() << false << QList<int>{} << false << QList<int>{}
            << all;
        QTest::newRow("session never answered") << false << false << QStringList() << true
                                                << QList<int>{} << false << all << QList<int>{};
        QTest::newRow("binds nothing")
            << false << true << allIds << true << QList<int>{} << false << all << QList<int>{};
        QTest::newRow("binds some") << false << true << QStringList{"ModeSuivant"} << true
                                    << QList<int>{} << true << QList<int>{next} << QList<int>{};
        QTest::newRow("binds some, the rest held on the X server")
            << false << true << QStringList{"ModeSuivant"} << true << QList<int>{next} << true
            << QList<int>{next} << QList<int>{next};
        QTest::newRow("binds all") << false << true << QStringList() << true << QList<int>{} << true
                                   << QList<int>{} << QList<int>{};
    }
    void portalThatDoesNotBindGivesWayToTheXGrabs()
    {
        QFETCH(bool, refuseSessions);
        QFETCH(bool, answerSessions);
        QFETCH(QStringList, portalRefuses);
        QFETCH(bool, xServer);
        QFETCH(QList<int>, xRefuses);
        QFETCH(bool, portalKept);
        QFETCH(QList<int>, xTakes);
        QFETCH(QList<int>, unavailable);

        QDBusConnection portalBus = connect();
        QThread portalThread;
        portalThread.start();
        FakePortal portal(portalBus);
        portal.refuseSessions = refuseSessions;
        portal.answerSessions = answerSessions;
        portal.refused = portalRefuses;
        portal.moveToThread(&portalThread);
        const auto stopThread = qScopeGuard([&] {
            QMetaObject::invokeMethod(
                &portal, [&] { portal.moveToThread(qApp->thread()); },
                Qt::BlockingQueuedConnection);
            portalThread.quit();
            portalThread.wait();
            portalBus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
            QDBusConnection::disconnectFromBus(portalBus.name());
        });
        QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                         QDBusConnection::ExportAllSlots |
                                             QDBusConnection::ExportAllProperties));
        QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
        const QDBusConnection client = connect();
        QVERIFY(PortalShortcuts::isOffered(client));

        Settings settings;
        QList<QList<int>> taken;
        RecordingBackend* grabs = nullptr;
        // Only the portal that never answers is let go for its silence: the others' answers
        // alone must decide.
        auto portalWay = std::make_unique<PortalShortcuts>(client);
        const int patience = answerSessions ? 3600 * 1000 : 300;
        portalWay->setSessionPatience(patience);
        auto fallback = std::make_unique<ShortcutFallback>(
            std::move(portalWay), [&]() -> std::unique_ptr<ShortcutBackend> {
                if (!xServer) return nullptr;
                auto made = std::make_unique<RecordingBackend>(xRefuses, &taken);
                grabs = made.get();
                return made;
            });
        ShortcutFallback* way = fallback.get();
        QSignalSpy answered(way, &ShortcutBackend::bound);
        GlobalShortcuts shortcuts(settings, std::move(fallback));
        QSignalSpy pressed(&shortcuts, &GlobalShortcuts::activated);
        const auto named = [&] {
            QList<int> keys;
            for (Settings::Key k : shortcuts.unavailable())
                keys.append(k);
            return keys;
        };
        QTRY_COMPARE(answered.count(), 1);
        QCOMPARE(named(), unavailable);
        QCOMPARE(way->usesFirst(), portalKept);
        if (xTakes.isEmpty())
            QVERIFY(taken.isEmpty());
        else
            QCOMPARE(taken, QList<QList<int>>{xTakes});

        // The portal's presses count only while it is kept.
        portal.activate(QStringLiteral("LigneSuivante"));
        if (portalKept) {
            QTRY_COMPARE(pressed.count(), 1);
            QCOMPARE(pressed.takeFirst().at(0).value<Settings::Key>(), Settings::LineDownShortcut);
        } else {
            // Whatever the portal sent before this answer has been handled once it is in.
            QVERIFY(PortalShortcuts::isOffered(client));
            QCoreApplication::processEvents();
            QCOMPARE(pressed.count(), 0);
        }
        if (grabs) {
            grabs->press(Settings::LineUpShortcut);
            QCOMPARE(pressed.count(), 1);
        }

        // New keys: a kept portal opens a new session; one let go is not asked again.
        const int sessions = [&] {
            QMutexLocker hold(&portal.lock);
            return portal.sessions;
        }();
        settings.setShortcut(Settings::ColumnRightShortcut,
                             QKeySequence(QStringLiteral("Ctrl+Alt+Right")));
        if (portalKept) {
            QTRY_COMPARE(portal.bindingsSoFar(), 2);
        } else {
            if (xServer) QCOMPARE(taken.last().size(), 5);
            QCOMPARE(named().size(), xServer ? unavailable.size() : 5);
            QMutexLocker hold(&portal.lock);
            QCOMPARE(portal.sessions, sessions);
        }
    }

    // A combination the profile gave to two actions: the later one is named unavailable
    // beside those the desktop refused, in the table's order, until it is given keys anew.
    void setAsideShortcutsAreUnavailable_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QList<int>>("refused");
        QTest::addColumn<QList<int>>("unavailable");
        QTest::addColumn<QList<int>>("afterwards"); // once « Mode suivant » has keys anew
        const int toggle = Settings::ToggleShownShortcut, next = Settings::NextModeShortcut,
                  down = Settings::LineDownShortcut;
        QTest::newRow("none") << QByteArray() << QList<int>{} << QList<int>{} << QList<int>{};
        QTest::newRow("set aside") << QByteArray("ModeSuivant=Ctrl+Alt+H") << QList<int>{}
                                   << QList<int>{next} << QList<int>{};
        QTest::newRow("set aside and refused")
            << QByteArray("ModeSuivant=Ctrl+Alt+H") << QList<int>{down, toggle}
            << QList<int>{toggle, next, down} << QList<int>{toggle, down};
        QTest::newRow("refused and set aside alike")
            << QByteArray("ModeSuivant=Ctrl+Alt+H") << QList<int>{next} << QList<int>{next}
            << QList<int>{next};
    }
    void setAsideShortcutsAreUnavailable()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QList<int>, refused);
        QFETCH(QList<int>, unavailable);
        QFETCH(QList<int>, afterwards);
        QDir().mkpath(tavrel_test::sandbox->config + QStringLiteral("/Quenor"));
        QFile f(tavrel_test::sandbox->config + QStringLiteral("/Quenor/tst_globalshortcuts.conf"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Raccourcis]\n" + lines + "\n");
        f.close();
        Application app;
        app.setProfileName(QStringLiteral("tst_globalshortcuts"));
        app.loadSettings();
        GlobalShortcuts shortcuts(app.settings(), std::make_unique<RefusingBackend>(refused));
        const auto named = [&] {
            QList<int> keys;
            for (Settings::Key k : shortcuts.unavailable())
                keys.append(k);
            return keys;
        };
        QCOMPARE(named(), unavailable);
        // « Mode suivant » given keys of its own: no longer set aside.
        app.settings().setShortcut(Settings::NextModeShortcut,
                                   QKeySequence(QStringLiteral("Ctrl+Alt+K")));
        QCOMPARE(named(), afterwards);
    }

    // No portal on the bus, or no bus at all: the way is not offered, and with no way every
    // shortcut that has keys is unavailable while the rest of the program goes on.
    void withoutAWayEveryShortcutIsUnavailable()
    {
        QVERIFY(!PortalShortcuts::isOffered(connect()));
        QVERIFY(!PortalShortcuts::isOffered(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"), "none")));
        Settings settings;
        GlobalShortcuts shortcuts(settings, nullptr);
        QCOMPARE(shortcuts.unavailable(),
                 (QList<Settings::Key>{Settings::ToggleShownShortcut, Settings::NextModeShortcut,
                                       Settings::LineDownShortcut, Settings::LineUpShortcut}));
        QSignalSpy told(&shortcuts, &GlobalShortcuts::unavailableChanged);
        settings.setShortcut(Settings::ColumnRightShortcut,
                             QKeySequence(QStringLiteral("Ctrl+Alt+Right")));
        QCOMPARE(told.count(), 1);
        QCOMPARE(shortcuts.unavailable().size(), 5);
    }
};

TAVREL_TEST_MAIN(TestGlobalShortcuts)
#include "tst_globalshortcuts.moc"
