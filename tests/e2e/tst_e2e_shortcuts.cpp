// Shortcuts that work while another program has the keyboard focus, on a real X server with a
// window manager: line-by-line steps of the opening and the next mode, with and without Num
// Lock, the focus left where it was; a combination the window manager already holds; a
// keyboard layout applied after the start; keys held down; a combination given twice; a
// desktop portal that offers shortcuts but does not bind them.
#include "e2e.h"

#include "desktop/portalshortcuts.h"
#include "options/settingsdialog.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QLabel>
#include <QMutex>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <xcb/xcb.h>
// The header names a member `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

using namespace e2e;

namespace
{
const QRect kWindow(200, 150, 500, 450);
} // namespace

// A desktop portal that answers the global-shortcuts interface's version, as every portal of a
// Wayland session does, but either refuses to open a session (a desktop with no shortcut
// service behind its portal) or opens one and binds nothing. It runs on a thread of its own:
// the test's thread waits in loops of its own.
class UselessPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.GlobalShortcuts")
    Q_PROPERTY(uint version READ version)
public:
    UselessPortal(const QDBusConnection& bus, bool refuseSessions)
        : m_bus(bus), m_refuseSessions(refuseSessions)
    {
    }
    uint version() const { return 1; }
    std::atomic<int> sessions{0};
    std::atomic<int> bindings{0};

public slots:
    QDBusObjectPath CreateSession(const QVariantMap& options)
    {
        ++sessions;
        if (m_refuseSessions) {
            sendErrorReply(
                QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                QStringLiteral("No such interface 'org.freedesktop.impl.portal.GlobalShortcuts'"));
            return {};
        }
        return respond(
            options,
            {{QStringLiteral("session_handle"),
              QVariant::fromValue(QDBusObjectPath(
                  QStringLiteral("/org/freedesktop/portal/desktop/session/") + senderPart() + u'/' +
                  options.value("session_handle_token").toString()))}});
    }
    QDBusObjectPath BindShortcuts(const QDBusObjectPath&, const QList<PortalShortcut>&,
                                  const QString&, const QVariantMap& options)
    {
        ++bindings;
        // An empty list, as a desktop that binds none answers.
        return respond(
            options, {{QStringLiteral("shortcuts"), QVariant::fromValue(QList<PortalShortcut>())}});
    }

private:
    QString senderPart() const { return message().service().mid(1).replace(u'.', u'_'); }
    // The answer comes as the request's Response signal, after the call has returned.
    QDBusObjectPath respond(const QVariantMap& options, const QVariantMap& results)
    {
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/") +
                             senderPart() + u'/' +
                             options.value(QStringLiteral("handle_token")).toString();
        QTimer::singleShot(0, this, [this, path, results] {
            QDBusMessage m = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            m << uint(0) << results;
            m_bus.send(m);
        });
        return QDBusObjectPath(path);
    }
    QDBusConnection m_bus;
    bool m_refuseSessions;
};

class TestE2EShortcuts : public QObject, public OverlaySuite
{
    Q_OBJECT
    App m_other; // another program's small window, beside the overlay, that takes the focus
    qulonglong m_under = 0;

    // The top of the opening's frame down the panel's column x = 100, in panel coordinates;
    // -1 when none shows.
    int openingTop(const QImage& img) const
    {
        for (int y = 0; y < 300; ++y)
            if (img.pixel(panel(100, y)) == kFrameRed) return y;
        return -1;
    }
    bool openingTopIs(int expected) const
    {
        return waitFor([&] {
            const QImage img = m_x.screenshot();
            return !img.isNull() && openingTop(img) == expected &&
                   img.pixel(panel(100, expected + 10)) == kUnderneath;
        });
    }
    QByteArray activeWindow() const
    {
        QByteArray out;
        m_x.xdotool({"getactivewindow"}, &out);
        return out.trimmed();
    }
    // Another program takes the keyboard focus. (Not the window underneath: as large as the
    // screen, the window manager would take it for a full-screen one and raise it over all.)
    void focusUnderneath()
    {
        m_x.xdotool({"windowactivate", "--sync", QString::number(m_under)});
        QVERIFY(waitFor([&] { return activeWindow() == QByteArray::number(m_under); }));
    }
    bool numLockOn() const
    {
        QByteArray out;
        m_x.run(QStringLiteral("xset"), {"q"}, &out);
        return QString::fromLatin1(out).contains(
            QRegularExpression(QStringLiteral("Num Lock:\\s+on")));
    }
    void launch(App& app)
    {
        QVERIFY2(startWindow(app), "the overlay window did not appear");
        QCOMPARE(m_geo, kWindow);
        QVERIFY2(openingTopIs(30), "the mask and its opening never showed");
    }
    // A framed window's inside on the screen (xdotool counts a frame's offset twice).
    QRect clientGeometry(qulonglong id) const
    {
        QByteArray out;
        m_x.run(QStringLiteral("xwininfo"), {"-id", QString::number(id)}, &out);
        const auto value = [&](const char* name) {
            const qsizetype at = out.indexOf(name);
            return at < 0 ? -1 : out.mid(at + qstrlen(name)).trimmed().split('\n').first().toInt();
        };
        return QRect(value("Absolute upper-left X:"), value("Absolute upper-left Y:"),
                     value("Width:"), value("Height:"));
    }
    bool axesShow() const
    {
        const QRect axisList = this->axisList();
        return waitFor([&] { return drawnIn(m_x.screenshot(), axisList); }, 3000);
    }
    // Applies a keyboard layout as a session does, by its name (no options).
    bool setLayout(const QString& layout) const
    {
        QByteArray out;
        return m_x.run(QStringLiteral("setxkbmap"), {"-layout", layout, "-option", ""}) &&
               m_x.run(QStringLiteral("setxkbmap"), {"-query"}, &out) &&
               QString::fromLatin1(out).contains(
                   QRegularExpression(QStringLiteral("layout:\\s+%1\\n").arg(layout)));
    }
    // Ctrl+Alt+M, typed by its symbol through the layout in use, switches to the axes. The
    // program takes its keys again when the server tells it of the new layout, which may come
    // after the layout tool has returned: a press before that reaches the focused program
    // only, so a few are tried, each given time to act.
    bool nextModeShowsAxes(const QString& keys = QStringLiteral("ctrl+alt+m")) const
    {
        for (int attempt = 0; attempt < 4; ++attempt) {
            m_x.key(keys);
            if (axesShow()) return true;
        }
        return false;
    }
    // Locks the keyboard's layout group, as a desktop's layout switch does (xdotool cannot:
    // it puts back the group it found after each key it sends).
    bool lockGroup(int group) const
    {
        xcb_connection_t* c = xcb_connect(m_x.display.toLocal8Bit().constData(), nullptr);
        bool done = !xcb_connection_has_error(c);
        if (done) {
            xcb_xkb_use_extension_reply_t* use =
                xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, 1, 0), nullptr);
            done = use && use->supported;
            std::free(use);
        }
        if (done) {
            xcb_generic_error_t* error = xcb_request_check(
                c, xcb_xkb_latch_lock_state_checked(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 1,
                                                    std::uint8_t(group), 0, 0, 0));
            done = !error;
            std::free(error);
        }
        xcb_disconnect(c);
        return done;
    }
    // Keys pressed in order and held for `ms`, then let go, as fingers do: the server repeats
    // the last one as its auto-repeat says.
    void hold(const QString& keys, int ms) const
    {
        m_x.xdotool({"keydown", keys});
        pause(ms);
        m_x.xdotool({"keyup", keys});
    }
    // The structure events of window `id` as xev prints them, into `log`: started, and known
    // to listen once a property change of its own shows in the log.
    bool recordStructure(QProcess& xev, qulonglong id, const QString& log) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_x.display);
        xev.setProcessEnvironment(env);
        xev.setStandardOutputFile(log);
        xev.setStandardErrorFile(QProcess::nullDevice());
        xev.start(QStringLiteral("xev"),
                  {"-id", QString::number(id), "-event", "structure", "-event", "property"});
        // Until it listens, a mark is not seen: marked again until one is.
        return xev.waitForStarted() && waitFor([&] {
                   mark(id);
                   return countIn(log, kMark) > 0;
               });
    }
    void mark(qulonglong id) const
    {
        m_x.run(QStringLiteral("xprop"), {"-id", QString::number(id), "-f", "_TAVREL_TEST_MARK",
                                          "32c", "-set", "_TAVREL_TEST_MARK", "1"});
    }
    // Marks the window once more and waits until xev has logged it: whatever happened to the
    // window before is in the log too.
    bool logCaughtUp(qulonglong id, const QString& log) const
    {
        const int marks = countIn(log, kMark);
        mark(id);
        return waitFor([&] { return countIn(log, kMark) > marks; });
    }
    static int countIn(const QString& log, const QByteArray& what)
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count(what)) : -1;
    }
    static inline const QByteArray kMark = QByteArrayLiteral("(_TAVREL_TEST_MARK)");

    // Whether another client holds Ctrl+Alt+Page Down on the root window: a grab of our own
    // is refused then.
    bool ctrlAltPageDownHeld() const
    {
        xcb_connection_t* c = xcb_connect(m_x.display.toLocal8Bit().constData(), nullptr);
        bool held = false;
        if (!xcb_connection_has_error(c)) {
            const xcb_setup_t* setup = xcb_get_setup(c);
            const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
            const int count = setup->max_keycode - setup->min_keycode + 1;
            xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
                c, xcb_get_keyboard_mapping(c, setup->min_keycode, std::uint8_t(count)), nullptr);
            xcb_keycode_t pageDown = 0;
            if (map) {
                const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
                for (int k = 0; k < count && !pageDown; ++k)
                    if (syms[k * map->keysyms_per_keycode] == 0xff56) // Next
                        pageDown = xcb_keycode_t(setup->min_keycode + k);
                std::free(map);
            }
            const std::uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
            if (pageDown) {
                xcb_generic_error_t* error = xcb_request_check(
                    c, xcb_grab_key_checked(c, 0, root, ctrlAlt, pageDown, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC));
                held = error != nullptr;
                std::free(error);
                if (!held) xcb_ungrab_key(c, pageDown, root, ctrlAlt);
            }
        }
        xcb_disconnect(c);
        return held;
    }

    // Text drawn in the band of the settings dialog where it names unavailable shortcuts.
    bool noticeShows()
    {
        m_x.click(centreOf(&StripLayout::reglages));
        const qulonglong dialog = m_x.waitForWindow(QStringLiteral("^Options - Tavrel Quenor$"));
        if (!dialog) return false;
        // Where the notice is, from the dialog's own layout, scaled to the dialog on the
        // screen (its faces may be measured at another resolution here).
        const SettingsDialog probe;
        const QRect n = probe.shortcutNotice()->geometry();
        const QRect g = clientGeometry(dialog);
        const auto sx = [&](int x) { return g.left() + x * g.width() / probe.width(); };
        const auto sy = [&](int y) { return g.top() + y * g.height() / probe.height(); };
        const QRect notice(QPoint(sx(n.left()) + 2, sy(n.top()) + 2),
                           QPoint(sx(n.right()) - 2, sy(n.bottom()) - 2));
        bool drawn = false;
        waitFor(
            [&] {
                const QImage img = m_x.screenshot();
                if (img.isNull()) return false;
                for (int y = notice.top(); y <= notice.bottom(); ++y)
                    for (int x = notice.left(); x <= notice.right(); ++x)
                        drawn = drawn || qBlue(img.pixel(x, y)) > qRed(img.pixel(x, y)) + 60;
                return drawn;
            },
            2000);
        m_x.key(QStringLiteral("Escape"));
        waitFor([&] { return m_x.windows(QStringLiteral("^Options - Tavrel Quenor$")).isEmpty(); });
        return drawn;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        // The window manager as it is installed, with its own key bindings.
        m_x.windowManagerConfig = QStringLiteral("/etc/xdg/openbox/rc.xml");
        QVERIFY2(m_x.start(), "no X server with a window manager");
        QVERIFY(startUnderneath(m_x, m_underneath, m_x.path(QStringLiteral("clicks.log"))));
        QVERIFY(
            m_other.start(m_x, QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--underneath"), m_x.path(QStringLiteral("other.log")),
                           QStringLiteral("Other program"), QStringLiteral("900,100,300,200")}));
        m_under = m_x.waitForWindow(QStringLiteral("^Other program$"));
        QVERIFY(m_under);
    }
    void init()
    {
        QVERIFY(writeStartProfile(m_x, kWindow, [](QSettings& s) { storeTestOpening(s); }));
    }

    void whileAnotherProgramHasTheFocus_data()
    {
        QTest::addColumn<bool>("numLock");
        QTest::newRow("Num Lock off") << false;
        QTest::newRow("Num Lock on") << true;
    }
    void whileAnotherProgramHasTheFocus()
    {
        QFETCH(bool, numLock);
        if (numLockOn() != numLock) m_x.key(QStringLiteral("Num_Lock"));
        QVERIFY(waitFor([&] { return numLockOn() == numLock; }));
        App app;
        launch(app);
        focusUnderneath();

        // One line down: the opening moves by its see-through height (100 less the frame's
        // 2 x 5), and the focus stays with the other program.
        m_x.key(QStringLiteral("ctrl+alt+Next"));
        QVERIFY2(openingTopIs(120), "Ctrl+Alt+Page Down did not move the opening one line");
        QCOMPARE(activeWindow(), QByteArray::number(m_under));
        m_x.key(QStringLiteral("ctrl+alt+Next ctrl+alt+Prior ctrl+alt+Next"));
        QVERIFY2(openingTopIs(210), "the steps did not follow each other");
        QCOMPARE(activeWindow(), QByteArray::number(m_under));

        // The next mode, as if chosen in the first list: the axes list shows, then goes.
        m_x.key(QStringLiteral("ctrl+alt+m"));
        const QRect axisList = this->axisList();
        QVERIFY2(waitFor([&] { return drawnIn(m_x.screenshot(), axisList); }),
                 "Ctrl+Alt+M did not switch to the axes");
        m_x.key(QStringLiteral("ctrl+alt+m"));
        QVERIFY2(openingTopIs(210), "Ctrl+Alt+M did not come back to the mask");
        QCOMPARE(activeWindow(), QByteArray::number(m_under));

        // The steps are stored as the arrow keys' moves are.
        m_x.click(centreOf(&StripLayout::quitter)); // "Quitter"
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/CacheX").toInt(), 210);
        QCOMPARE(s.value("Parametres/CacheCX").toInt(), 310);
        QCOMPARE(s.value("Parametres/CacheY").toInt(), 40);
        if (numLockOn()) m_x.key(QStringLiteral("Num_Lock"));
    }

    // Ctrl+Alt+H hides the window: the program underneath is seen and clicked everywhere;
    // again, it comes back as it was, and the focus stays with the other program throughout.
    void hideAndShowAgain()
    {
        App app;
        launch(app);
        m_x.xdotool({"windowactivate", "--sync", QString::number(m_win)});
        m_x.key(QStringLiteral("Down Down")); // the opening moved as the user left it
        QVERIFY(openingTopIs(32));
        focusUnderneath();
        m_x.key(QStringLiteral("ctrl+alt+Next"));
        QVERIFY(openingTopIs(122));
        const QImage before = m_x.screenshot();
        const QPoint masked = panel(300, 250);
        QCOMPARE(before.pixel(masked), kMaskBlue);

        m_x.key(QStringLiteral("ctrl+alt+h"));
        QVERIFY2(waitFor([&] {
                     const QImage img = m_x.screenshot();
                     return !img.isNull() && img.pixel(masked) == kUnderneath &&
                            img.pixel(client(10, 10)) == kUnderneath;
                 }),
                 "Ctrl+Alt+H did not hide the window");
        QCOMPARE(activeWindow(), QByteArray::number(m_under));
        const QString log = m_x.path(QStringLiteral("clicks.log"));
        const int clicks = recordedClicks(log).size();
        m_x.click(masked);
        QVERIFY2(waitFor([&] { return recordedClicks(log).size() > clicks; }),
                 "a click where the mask was did not reach the program underneath");
        QCOMPARE(recordedClicks(log).last(), masked);

        focusUnderneath(); // the other program again (the click gave the focus away)
        m_x.key(QStringLiteral("ctrl+alt+h"));
        QVERIFY2(openingTopIs(122), "Ctrl+Alt+H did not show the window again");
        QCOMPARE(m_x.geometry(m_win), kWindow);
        QVERIFY(waitFor([&] { return m_x.screenshot().pixel(masked) == kMaskBlue; }));
        QCOMPARE(activeWindow(), QByteArray::number(m_under));
        m_x.key(QStringLiteral("ctrl+alt+Next")); // and the shortcuts still work
        QVERIFY(openingTopIs(212));
    }

    // The window manager's own binding is really there: the combination switches desktops.
    void windowManagerHoldsCtrlAltLeft()
    {
        QByteArray out;
        m_x.key(QStringLiteral("ctrl+alt+Right"));
        QVERIFY(waitFor([&] {
            m_x.run(QStringLiteral("xprop"), {"-root", "_NET_CURRENT_DESKTOP"}, &out);
            return out.trimmed().endsWith("= 1");
        }));
        m_x.key(QStringLiteral("ctrl+alt+Left"));
        QVERIFY(waitFor([&] {
            m_x.run(QStringLiteral("xprop"), {"-root", "_NET_CURRENT_DESKTOP"}, &out);
            return out.trimmed().endsWith("= 0");
        }));
    }

    // The window manager binds Ctrl+Alt+Left (to switch desktops): set for the step to the
    // left, it cannot be had. The program starts all the same, the other shortcuts work, and
    // the settings dialog names the one missing; with a free combination it names none.
    void combinationHeldByTheWindowManager_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("named");
        QTest::newRow("held") << "Ctrl+Alt+Left" << true;
        QTest::newRow("free") << "Ctrl+Alt+L" << false;
    }
    void combinationHeldByTheWindowManager()
    {
        QFETCH(QString, left);
        QFETCH(bool, named);
        QVERIFY(writeStartProfile(m_x, kWindow, [&](QSettings& s) {
            storeTestOpening(s);
            s.setValue("Raccourcis/ColonnePrecedente", left);
        }));
        App app;
        launch(app);
        focusUnderneath();
        m_x.key(QStringLiteral("ctrl+alt+Next"));
        QVERIFY2(openingTopIs(120), "the other shortcuts must work");
        QCOMPARE(noticeShows(), named);
        m_x.click(centreOf(&StripLayout::quitter)); // "Quitter"
        QVERIFY(app.waitForExit());
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Raccourcis/ColonnePrecedente").toString(), left); // kept as set
    }

    // A layout applied once the program runs, as sessions apply the user's layout after the
    // programs they start: Ctrl+Alt+M is the key that now carries M (on AZERTY, where
    // QWERTY's M key gives « , »), and again when QWERTY comes back.
    void layoutAppliedAfterTheStart()
    {
        QVERIFY(setLayout(QStringLiteral("us")));
        App app;
        launch(app);
        focusUnderneath();
        m_x.key(QStringLiteral("Shift_L")); // keys from xdotool's device already (see below)
        QVERIFY2(setLayout(QStringLiteral("fr")), "setxkbmap fr did not apply");
        QVERIFY2(nextModeShowsAxes(), "after setxkbmap fr, Ctrl+Alt+M did not switch the mode");
        QVERIFY(setLayout(QStringLiteral("us")));
        m_x.key(QStringLiteral("ctrl+alt+m"));
        bool back = openingTopIs(30);
        for (int attempt = 0; !back && attempt < 3; ++attempt) {
            m_x.key(QStringLiteral("ctrl+alt+m"));
            back = openingTopIs(30);
        }
        QVERIFY2(back, "back on setxkbmap us, Ctrl+Alt+M did not come back to the mask");
        QCOMPARE(activeWindow(), QByteArray::number(m_under));
        m_x.click(centreOf(&StripLayout::quitter)); // "Quitter"
        QVERIFY(app.waitForExit());
    }

    // Two layouts, QWERTY then AZERTY, and the group changed once the program runs, as a
    // desktop's layout switch does: Ctrl+Alt+M is the key that gives M in the AZERTY group.
    // (xdotool finds M there first, on AZERTY's M key, and sends it in that group.)
    void layoutGroupChanged()
    {
        QVERIFY(m_x.run(QStringLiteral("setxkbmap"), {"-layout", "us,fr", "-option", ""}));
        QVERIFY(lockGroup(0));
        App app;
        launch(app);
        focusUnderneath();
        // A key first, to the other program: the server tells of a new keyboard when keys
        // start coming from another device (here xdotool's), which alone would move the grabs.
        m_x.key(QStringLiteral("Shift_L"));
        QVERIFY2(lockGroup(1), "the AZERTY group could not be locked");
        QVERIFY2(nextModeShowsAxes(), "in the AZERTY group, Ctrl+Alt+M did not switch the mode");
        QVERIFY(lockGroup(0));
        QVERIFY(setLayout(QStringLiteral("us")));
        m_x.click(centreOf(&StripLayout::quitter)); // "Quitter"
        QVERIFY(app.waitForExit());
    }

    // Keys held down, which the server repeats as a release and a press at once, again and
    // again: the step keeps stepping (to the bottom of the panel, past where two steps go), while
    // Ctrl+Alt+H held 2 s hides the window once and leaves it hidden; pressed again, it shows it.
    void heldKeys()
    {
        // The server's own auto-repeat, after a quarter of a second, 25 times a second.
        QVERIFY(m_x.run(QStringLiteral("xset"), {"r", "on"}));
        QVERIFY(m_x.run(QStringLiteral("xset"), {"r", "rate", "250", "25"}));
        App app;
        launch(app);
        focusUnderneath();

        // Past two lines down (120, 210), which two presses would give.
        const int panelHeight = places().clientSize().height() - places().layout().panel.top();
        hold(QStringLiteral("ctrl+alt+Next"), 1500);
        QVERIFY2(waitFor([&] {
                     const QImage img = m_x.screenshot();
                     if (img.isNull()) return false;
                     for (int y = 0; y < panelHeight; ++y)
                         if (img.pixel(panel(100, y)) == kFrameRed) return y > 210;
                     return false;
                 }),
                 "a held Ctrl+Alt+Page Down did not keep stepping: the server did not repeat");

        const QString log = m_x.path(QStringLiteral("structure.log"));
        QProcess xev;
        dieWithParent(xev);
        QVERIFY2(recordStructure(xev, m_win, log), "xev did not record the window's events");
        hold(QStringLiteral("ctrl+alt+h"), 2000);
        const QPoint masked = panel(300, 20);
        QVERIFY2(waitFor([&] {
                     const QImage img = m_x.screenshot();
                     return !img.isNull() && img.pixel(masked) == kUnderneath &&
                            img.pixel(client(10, 10)) == kUnderneath;
                 }),
                 "Ctrl+Alt+H held did not leave the window hidden");
        QVERIFY(logCaughtUp(m_win, log));
        // Hidden once, never shown in between.
        QCOMPARE(countIn(log, "UnmapNotify event"), 1);
        QCOMPARE(countIn(log, "MapNotify event"), 0);

        m_x.key(QStringLiteral("ctrl+alt+h"));
        QVERIFY2(waitFor([&] { return m_x.screenshot().pixel(masked) == kMaskBlue; }),
                 "after the held key, Ctrl+Alt+H did not show the window again");
        xev.terminate();
        xev.waitForFinished();
        m_x.run(QStringLiteral("xset"), {"r", "rate"}); // the server's defaults again
        m_x.click(centreOf(&StripLayout::quitter));     // "Quitter"
        QVERIFY(app.waitForExit());
    }

    // The profile gives Ctrl+Alt+H to « Mode suivant » as well as to « Masquer / afficher »:
    // hide and show keeps it, the next mode takes its own Ctrl+Alt+M, which is free, and the
    // settings dialog names the one set aside.
    void combinationGivenTwiceInTheProfile()
    {
        QVERIFY(writeStartProfile(m_x, kWindow, [&](QSettings& s) {
            storeTestOpening(s);
            s.setValue("Raccourcis/MasquerAfficher", "Ctrl+Alt+H");
            s.setValue("Raccourcis/ModeSuivant", "Ctrl+Alt+H");
        }));
        App app;
        launch(app);
        focusUnderneath();
        m_x.key(QStringLiteral("ctrl+alt+m"));
        QVERIFY2(axesShow(), "Ctrl+Alt+M did not switch the mode");
        m_x.key(QStringLiteral("ctrl+alt+m"));
        QVERIFY(openingTopIs(30));
        QVERIFY2(noticeShows(), "the settings dialog did not name the duplicate");
        m_x.click(centreOf(&StripLayout::quitter)); // "Quitter"
        QVERIFY(app.waitForExit());
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Raccourcis/MasquerAfficher").toString(), QStringLiteral("Ctrl+Alt+H"));
        QCOMPARE(s.value("Raccourcis/ModeSuivant").toString(), QStringLiteral("Ctrl+Alt+M"));
    }

    // In a Wayland session whose portal offers global shortcuts but does not bind them (GNOME's
    // and wlroots' portals refuse the session; KWin's binds nothing), the program takes the X
    // grabs: Ctrl+Alt+Page Down moves the opening while another program has the focus.
    void portalThatDoesNotBind_data()
    {
        QTest::addColumn<bool>("refuseSessions");
        QTest::newRow("session refused") << true;
        QTest::newRow("binds nothing") << false;
    }
    void portalThatDoesNotBind()
    {
        QFETCH(bool, refuseSessions);
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<QList<PortalShortcut>>();
        // A session bus of the test's own, that starts no service of the machine.
        const QString config = m_x.path(QStringLiteral("bus.conf"));
        QFile f(config);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<busconfig><type>session</type><listen>unix:dir=" + m_x.path(QString()).toUtf8() +
                "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                "<allow own=\"*\"/></policy></busconfig>");
        f.close();
        QProcess daemon;
        dieWithParent(daemon);
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        const auto stopDaemon = qScopeGuard([&] {
            daemon.terminate();
            daemon.waitForFinished();
        });
        QVERIFY2(daemon.waitForStarted(), "dbus-daemon did not start");
        QVERIFY(daemon.waitForReadyRead(kPatienceMs));
        const QString address = QString::fromUtf8(daemon.readLine().trimmed());
        QVERIFY(!address.isEmpty());

        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("portal"));
        QVERIFY(bus.isConnected());
        QThread thread;
        thread.start();
        UselessPortal portal(bus, refuseSessions);
        portal.moveToThread(&thread);
        const auto stopPortal = qScopeGuard([&] {
            QMetaObject::invokeMethod(
                &portal, [&] { portal.moveToThread(qApp->thread()); },
                Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
            QDBusConnection::disconnectFromBus(bus.name());
        });
        QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                   QDBusConnection::ExportAllSlots |
                                       QDBusConnection::ExportAllProperties));
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

        QVERIFY(!ctrlAltPageDownHeld());
        QProcessEnvironment wayland;
        wayland.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
        wayland.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        App app;
        QVERIFY2(startWindow(app, wayland), "the overlay window did not appear");
        QVERIFY(openingTopIs(30));
        // The portal was asked, and its answer was heard: the grabs are taken.
        QVERIFY2(waitFor([&] { return portal.sessions > 0; }), "the portal was never asked");
        if (!refuseSessions)
            QVERIFY2(waitFor([&] { return portal.bindings > 0; }), "no binding was asked");
        QVERIFY2(waitFor([&] { return ctrlAltPageDownHeld(); }), "the X grabs were not taken");
        focusUnderneath();
        m_x.key(QStringLiteral("ctrl+alt+Next"));
        QVERIFY2(openingTopIs(120), "Ctrl+Alt+Page Down did not move the opening");
        QCOMPARE(activeWindow(), QByteArray::number(m_under));
        QCOMPARE(portal.sessions.load(), 1);        // the portal let go, not asked again
        m_x.click(centreOf(&StripLayout::quitter)); // "Quitter"
        QVERIFY(app.waitForExit());
    }

    void cleanupTestCase()
    {
        setLayout(QStringLiteral("us"));
        m_other.kill();
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2EShortcuts)
#include "tst_e2e_shortcuts.moc"
