#pragma once
// End-to-end test kit: a virtual X server with a window manager of the test's own, the
// program started on it with a sandboxed home and profile, xdotool for input, root-window
// screenshots, and a window underneath the overlay that records the clicks it receives.
//
// The test executable doubles as that window: started with "--underneath <file>" it shows a
// plain green window over the whole screen and appends "x y" for every press it gets.
#include "core/colours.h"
#include "overlay/overlaylayout.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWidget>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/prctl.h>
#include <xcb/xcb.h>

namespace e2e
{

// Colour of the window underneath, as a screenshot shows it.
constexpr QRgb kUnderneath = 0xFF20A040;
// The overlay's colours as a screenshot shows them: the default mask and border colours, the
// white strip, and the key colour (cut out, so never seen).
constexpr QRgb kMaskBlue = qRgb(0, 0, 255);
constexpr QRgb kFrameRed = qRgb(255, 0, 0);
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kKey = kKeyPixel;

// How a colour stored in the profile (0x00BBGGRR, red in the lowest byte) shows on screen.
constexpr QRgb storedColourPixel(uint stored)
{
    return qRgb(int(stored & 0xFF), int((stored >> 8) & 0xFF), int((stored >> 16) & 0xFF));
}

// The sizing border around the client area, from the program's own layout code (where
// everything else lies: OverlayPlaces).
constexpr int kBorder = kSizingBorder;

// True when something is drawn in `box` (screen coordinates) of `img`: a pixel that is
// neither the strip's white nor the window underneath. Where a list's text ends depends on
// the face, so a list is looked for over its whole box.
inline bool drawnIn(const QImage& img, const QRect& box)
{
    const QRect r = box & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (const QRgb p = img.pixel(x, y) | 0xFF000000u; p != kWhite && p != kUnderneath)
                return true;
    return false;
}
// How long a wait for the program or the server may last before the test gives up; the
// waits poll and return as soon as the condition holds.
constexpr int kPatienceMs = 30000;

inline void pause(int ms)
{
    QThread::msleep(ms);
}

// The service address every started program is given: on this machine, on a port where nobody
// listens, so its announcement check ends at once without asking a resolver or a host beyond
// the machine. A test that wants an announcement serves one on 127.0.0.1 itself.
inline const QString kClosedService = QStringLiteral("http://127.0.0.1:1");

// The program's machine-wide settings file in the system config folder `xdgDir`.
inline QString machineSettingsPath(const QString& xdgDir)
{
    return xdgDir + QStringLiteral("/Quenor/Tavrel.conf");
}

// Writes the machine-wide settings the program reads from `xdgDir` (its XDG_CONFIG_DIRS):
// the service address `service`. True when it was written.
inline bool writeMachineSettings(const QString& xdgDir, const QString& service = kClosedService)
{
    QSettings machine(machineSettingsPath(xdgDir), QSettings::IniFormat);
    machine.setValue(QStringLiteral("Service"), service);
    machine.sync();
    return machine.status() == QSettings::NoError;
}

// True when a program started with `env` is given a service on this machine: the first of its
// system config folders holds a machine-wide file whose "Service" names a loopback address.
// Without one the program would ask the system resolver for its default service's host.
inline bool serviceIsLocal(const QProcessEnvironment& env)
{
    const QString first =
        env.value(QStringLiteral("XDG_CONFIG_DIRS")).split(u':', Qt::SkipEmptyParts).value(0);
    if (first.isEmpty()) return false; // the machine's own /etc/xdg, not the test's
    const QSettings machine(machineSettingsPath(first), QSettings::IniFormat);
    const QUrl service(machine.value(QStringLiteral("Service")).toString().trimmed());
    return QHostAddress(service.host()).isLoopback();
}

// Every process a test starts dies with it, even when the test itself is killed.
inline void dieWithParent(QProcess& p)
{
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

// Ends a process the test started: asked first, then killed when it does not go.
inline void endProcess(QProcess& p)
{
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
    }
}

// The end of a log file, for a failure's message.
inline QString logTail(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll().right(1500))
                                       : QStringLiteral("(no log)");
}

// Polls `condition` until it holds or the patience runs out.
template <class F> bool waitFor(F condition, int timeoutMs = kPatienceMs)
{
    QElapsedTimer t;
    t.start();
    while (true) {
        if (condition()) return true;
        if (t.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents();
        pause(50);
    }
}

// A session bus of the test's own on `socket` (a path in the sandbox), as a desktop has one;
// ready once its socket is there. False when it did not come up.
inline bool startSessionBus(QProcess& bus, const QString& socket, int timeoutMs = 15000)
{
    dieWithParent(bus);
    QFile::remove(socket); // left by an earlier attempt
    bus.setStandardOutputFile(QProcess::nullDevice());
    bus.setStandardErrorFile(QProcess::nullDevice());
    bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"),
               QStringLiteral("--address=unix:path=") + socket});
    if (!bus.waitForStarted()) return false;
    return waitFor([&] { return bus.state() == QProcess::Running && QFile::exists(socket); },
                   timeoutMs);
}

// The test's own connection to the session's X server, for what the tools cannot tell: the
// moves and resizes handed to the window manager (the _NET_WM_MOVERESIZE requests sent to the
// root window, which any client may watch) and whether another client holds the pointer.
class PointerWatch
{
public:
    explicit PointerWatch(const QString& display)
        : m_c(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
        if (xcb_connection_has_error(m_c)) return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const char name[] = "_NET_WM_MOVERESIZE";
        if (xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
                m_c, xcb_intern_atom(m_c, 0, sizeof name - 1, name), nullptr)) {
            m_moveResize = r->atom;
            std::free(r);
        }
        const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &rootEvents);
        // A window of the watch's own, whose property changes tell the server's time.
        m_clock = xcb_generate_id(m_c);
        const uint32_t clockEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, 0, m_clock, m_root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          0, XCB_CW_EVENT_MASK, &clockEvents);
        sync();
    }
    PointerWatch(const PointerWatch&) = delete;
    ~PointerWatch() { xcb_disconnect(m_c); }
    bool valid() const { return !xcb_connection_has_error(m_c) && m_moveResize != XCB_ATOM_NONE; }

    // Moves and resizes handed to the window manager so far, as the server has them now.
    int handOvers()
    {
        sync();
        drain();
        return m_handOvers;
    }
    // The last hand-over seen has been stopped since (or there was none).
    bool lastHandOverStopped()
    {
        sync();
        drain();
        return m_lastWasStop;
    }

    // Whether a client other than the test holds the pointer. Asked for at a time later than
    // the server's, a grab is refused as "already grabbed" while another client holds the
    // pointer and as "invalid time" otherwise: it never takes the pointer itself.
    bool pointerHeld()
    {
        const uint32_t later = serverTime() + (1u << 30);
        xcb_grab_pointer_reply_t* r = xcb_grab_pointer_reply(
            m_c,
            xcb_grab_pointer(m_c, 0, m_root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                             XCB_WINDOW_NONE, XCB_CURSOR_NONE, later),
            nullptr);
        const bool held = r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
        if (r && r->status == XCB_GRAB_STATUS_SUCCESS) { // not expected: let it go at once
            xcb_ungrab_pointer(m_c, XCB_CURRENT_TIME);
            xcb_flush(m_c);
        }
        std::free(r);
        return held;
    }

private:
    void sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    // Counts the requests that came, and returns the time of the last property change seen.
    uint32_t drain()
    {
        uint32_t time = 0;
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c)) {
            const uint8_t type = e->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                // Direction 11 is the stop.
                if (m->type == m_moveResize) {
                    m_lastWasStop = m->data.data32[2] == 11;
                    if (!m_lastWasStop) ++m_handOvers;
                }
            } else if (type == XCB_PROPERTY_NOTIFY) {
                time = reinterpret_cast<const xcb_property_notify_event_t*>(e)->time;
            }
            std::free(e);
        }
        return time;
    }

    // The server's time now: that of a change made to the watch's own window.
    uint32_t serverTime()
    {
        xcb_change_property(m_c, XCB_PROP_MODE_APPEND, m_clock, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                            8, 0, "");
        sync();
        return drain();
    }

    xcb_connection_t* m_c;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_clock = XCB_WINDOW_NONE;
    xcb_atom_t m_moveResize = XCB_ATOM_NONE;
    int m_handOvers = 0;
    bool m_lastWasStop = true;
};

class Session
{
public:
    Session() = default;
    Session(const Session&) = delete;
    ~Session() { stop(); }

    // Starts Xvfb on a free display in a high, random range, then the window manager (unless
    // told not to).
    // False on failure.
    bool start()
    {
        m_root = std::make_unique<QTemporaryDir>();
        if (!m_root->isValid()) return false;
        home = m_root->path() + QStringLiteral("/home");
        config = home + QStringLiteral("/.config");
        QDir().mkpath(config);
        QDir().mkpath(m_root->path() + QStringLiteral("/xdg"));
        if (!writeMachineSettings(m_root->path() + QStringLiteral("/xdg"))) return false;
        QDir().mkpath(m_root->path() + QStringLiteral("/runtime"));
        QFile::setPermissions(m_root->path() + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        makeFakeOpener();

        // Another test may take a display number between our check and our server's start,
        // or its server may not come up on a loaded machine: try again on another number.
        for (int attempt = 0; attempt < 10; ++attempt) {
            const int n = 200 + int(QRandomGenerator::global()->bounded(5000));
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            if (startOn(n)) return true;
            stop();
            display.clear();
        }
        return false;
    }

    bool startOn(int n)
    {
        display = QStringLiteral(":%1").arg(n);
        dieWithParent(m_xvfb);
        dieWithParent(m_wm);
        m_xvfb.setStandardOutputFile(QProcess::nullDevice());
        m_xvfb.setStandardErrorFile(QProcess::nullDevice());
        QStringList serverArgs{
            display,
            QStringLiteral("-screen"),
            QStringLiteral("0"),
            QStringLiteral("%1x%2x24").arg(screenSize.width()).arg(screenSize.height()),
            QStringLiteral("-nolisten"),
            QStringLiteral("tcp")};
        if (keepFramebufferFile) serverArgs << QStringLiteral("-fbdir") << m_root->path();
        m_xvfb.start(QStringLiteral("Xvfb"), serverArgs);
        if (!m_xvfb.waitForStarted()) return false;
        const bool up = waitFor(
            [&] {
                return m_xvfb.state() == QProcess::Running &&
                       run(QStringLiteral("xdpyinfo"), {}, nullptr, 5000);
            },
            15000);
        if (!up) return false;
        if (!windowManager) return true;
        QProcessEnvironment wmEnv = environment();
        QStringList wmArgs;
        QByteArray wmName;
        if (manager == u"openbox") {
            wmName = "Openbox";
            if (!windowManagerConfig.isEmpty())
                wmArgs << QStringLiteral("--config-file") << windowManagerConfig;
        } else if (manager == u"xfwm4") {
            // Its settings come from a settings service on the session bus, without which it
            // does not start: a bus of the session's own. Its compositor stays off.
            wmName = "Xfwm4";
            wmArgs << QStringLiteral("--compositor=off");
            if (!startBus()) return false;
            wmEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress());
        } else if (manager == u"metacity") {
            wmName = "Metacity";
            wmArgs << QStringLiteral("--sm-disable") << QStringLiteral("--no-composite");
            wmEnv.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        } else {
            return false;
        }
        // No accessibility bus for the manager's toolkit, which would start one of its own.
        wmEnv.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        m_wm.setProcessEnvironment(wmEnv);
        m_wm.setStandardOutputFile(QProcess::nullDevice());
        m_wm.setStandardErrorFile(QProcess::nullDevice());
        m_wm.start(manager, wmArgs);
        if (!m_wm.waitForStarted()) return false;
        // The window manager is ready once it names itself on the root window: its check
        // window there carries its name.
        return waitFor(
            [&] {
                QByteArray out;
                if (m_wm.state() != QProcess::Running ||
                    !run(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"}, &out))
                    return false;
                const qsizetype at = out.indexOf("window id # ");
                if (at < 0) return false;
                const QString check = QString::fromLatin1(out.mid(at + 12).trimmed());
                return run(QStringLiteral("xprop"), {"-id", check, "_NET_WM_NAME"}, &out) &&
                       out.contains('"' + wmName + '"');
            },
            15000);
    }

    void stop()
    {
        m_watch.reset();
        holdManager(false); // a manager held still would not hear that it is to end
        for (QProcess* p : {&m_wm, &m_bus, &m_xvfb})
            endProcess(*p);
    }

    // Environment of every process started on this display: sandboxed home and config
    // folders, the fake opener first in PATH, the real X platform.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_root->path() + QStringLiteral("/xdg"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_root->path() + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("PATH"), binDir() + u':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("XDG_SESSION_TYPE"));
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        return env;
    }

    // Runs a tool on this display; true when it exited with status 0.
    bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr,
             int timeoutMs = kPatienceMs) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, args);
        if (!p.waitForStarted() || !p.waitForFinished(timeoutMs)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (out) *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    bool xdotool(const QStringList& args, QByteArray* out = nullptr) const
    {
        return run(QStringLiteral("xdotool"), args, out);
    }

    QImage screenshot() const
    {
        const QString path = m_root->path() + QStringLiteral("/shot.png");
        QFile::remove(path);
        if (!run(QStringLiteral("import"), {"-window", "root", "png:" + path})) return QImage();
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    }

    // The screen exactly as the server shows it, read from the framebuffer file the server
    // keeps (with keepFramebufferFile): what a compositing manager drew is there too. The file
    // is an XWD dump of the screen that the server updates in place. Null when unreadable.
    QImage framebuffer() const
    {
        QFile f(m_root->path() + QStringLiteral("/Xvfb_screen0"));
        if (!f.open(QIODevice::ReadOnly)) return QImage();
        const QByteArray d = f.readAll();
        const auto field = [&d](int i) -> quint32 {
            if (d.size() < (i + 1) * 4) return 0;
            const auto* b = reinterpret_cast<const uchar*>(d.constData()) + i * 4;
            return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
        };
        // Header: size, version, format, depth, width, height, x offset, byte order, ...,
        // bits per pixel (11), bytes per line (12), ..., colour map entries (19).
        const quint32 width = field(4), height = field(5), bpp = field(11), stride = field(12);
        const qint64 start = qint64(field(0)) + qint64(field(19)) * 12;
        if (bpp != 32 || field(7) != 0 || width == 0 || height == 0 || width > 16384 ||
            height > 16384 || stride < width * 4 || start + qint64(stride) * height > d.size())
            return QImage();
        QImage img(int(width), int(height), QImage::Format_RGB32);
        for (quint32 y = 0; y < height; ++y)
            memcpy(img.scanLine(int(y)), d.constData() + start + qint64(y) * stride, width * 4);
        return img;
    }

    // Ids of the visible windows whose title matches `pattern` (a regular expression).
    QList<qulonglong> windows(const QString& pattern) const
    {
        QByteArray out;
        xdotool({"search", "--onlyvisible", "--name", pattern}, &out);
        QList<qulonglong> ids;
        for (const QByteArray& line : out.split('\n'))
            if (!line.trimmed().isEmpty()) ids << line.trimmed().toULongLong();
        return ids;
    }
    qulonglong waitForWindow(const QString& pattern) const
    {
        qulonglong id = 0;
        waitFor([&] {
            const auto ids = windows(pattern);
            id = ids.isEmpty() ? 0 : ids.first();
            return id != 0;
        });
        return id;
    }
    // Inside of a window on the screen (xdotool's position of a decorated window is off by
    // its frame).
    QRect clientRect(qulonglong id) const
    {
        QByteArray out;
        if (!run(QStringLiteral("xwininfo"), {"-id", QString::number(id)}, &out)) return {};
        auto field = [&](const char* name) {
            const int at = out.indexOf(name);
            return at < 0 ? -1 : out.mid(at + qstrlen(name)).split('\n').first().trimmed().toInt();
        };
        return QRect(field("Absolute upper-left X:"), field("Absolute upper-left Y:"),
                     field("Width:"), field("Height:"));
    }
    // The whole window, the window manager's frame included; null before it is framed.
    QRect frameRect(qulonglong id) const
    {
        QByteArray out;
        if (!run(QStringLiteral("xprop"), {"-id", QString::number(id), "_NET_FRAME_EXTENTS"}, &out))
            return {};
        // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
        const QList<QByteArray> e = out.mid(out.indexOf('=') + 1).split(',');
        if (!out.contains('=') || e.size() != 4) return {};
        return clientRect(id).adjusted(-e[0].trimmed().toInt(), -e[2].trimmed().toInt(),
                                       e[1].trimmed().toInt(), e[3].trimmed().toInt());
    }
    // Outer rectangle of a window on the screen.
    QRect geometry(qulonglong id) const
    {
        QByteArray out;
        if (!xdotool({"getwindowgeometry", "--shell", QString::number(id)}, &out)) return QRect();
        QHash<QByteArray, int> v;
        for (const QByteArray& line : out.split('\n')) {
            const int eq = line.indexOf('=');
            if (eq > 0) v[line.left(eq)] = line.mid(eq + 1).trimmed().toInt();
        }
        return QRect(v.value("X"), v.value("Y"), v.value("WIDTH"), v.value("HEIGHT"));
    }

    QPoint mouseLocation() const
    {
        QByteArray out;
        if (!xdotool({"getmouselocation", "--shell"}, &out)) return QPoint(-1, -1);
        QPoint at;
        for (const QByteArray& line : out.split('\n')) {
            if (line.startsWith("X=")) at.setX(line.mid(2).toInt());
            if (line.startsWith("Y=")) at.setY(line.mid(2).toInt());
        }
        return at;
    }
    void moveMouse(QPoint p) const
    {
        // Under the window manager "--sync" waits some 15 s for a motion that never comes
        // when the pointer is already there.
        if (mouseLocation() == p) return;
        xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
    }
    void click(QPoint p) const
    {
        moveMouse(p);
        xdotool({"click", "1"});
    }
    // Presses at `from`, moves in steps to `to`, releases there.
    void drag(QPoint from, QPoint to, int steps = 8) const
    {
        moveMouse(from);
        xdotool({"mousedown", "1"});
        pause(150);
        for (int i = 1; i <= steps; ++i) {
            moveMouse(from + (to - from) * i / steps);
            pause(20);
        }
        pause(150);
        xdotool({"mouseup", "1"});
    }
    // Drags a window by its strip, its border or its grip, which the program hands over to the
    // window manager once the pointer is past the drag distance (the first step must take it
    // there): as drag(), but after the first step it waits until the manager holds the
    // pointer. A person's hand goes on moving until then; a scripted drag could end before,
    // its moves gone to the program after it had let go of them. False when nothing was handed
    // over or the manager never took the pointer.
    bool dragWindow(QPoint from, QPoint to, int steps = 8) const
    {
        PointerWatch& watch = pointerWatch();
        const int before = watch.handOvers();
        moveMouse(from);
        xdotool({"mousedown", "1"});
        pause(150);
        moveMouse(from + (to - from) / steps);
        const bool handedOver = waitFor([&] { return watch.handOvers() > before; });
        const bool taken = handedOver && waitFor([&] { return watch.pointerHeld(); });
        if (!taken)
            qWarning(handedOver ? "the window manager did not take the pointer"
                                : "the program handed no drag over to the window manager");
        for (int i = 2; i <= steps; ++i) {
            pause(20);
            moveMouse(from + (to - from) * i / steps);
        }
        pause(150);
        xdotool({"mouseup", "1"});
        return taken;
    }
    // The test's own watch on this server, made when first asked for.
    PointerWatch& pointerWatch() const
    {
        if (!m_watch) m_watch = std::make_unique<PointerWatch>(display);
        return *m_watch;
    }
    // Holds the window manager still, as a busy machine may, and lets it go on: what it is sent
    // meanwhile waits for it.
    bool holdManager(bool hold) const
    {
        return m_wm.state() == QProcess::Running &&
               ::kill(pid_t(m_wm.processId()), hold ? SIGSTOP : SIGCONT) == 0;
    }
    // Key names separated by blanks, typed one after the other.
    void key(const QString& keys) const
    {
        xdotool(QStringList{"key", "--delay", "60"} + keys.split(u' ', Qt::SkipEmptyParts));
    }

    // The program's profile file in the sandbox.
    QString profilePath() const { return config + QStringLiteral("/Quenor/tavrel.conf"); }
    void clearProfile() const { QDir(config + QStringLiteral("/Quenor")).removeRecursively(); }
    // What the fake opener was asked to open, one call a line.
    QString openerLog() const { return m_root->path() + QStringLiteral("/xdg-open.log"); }
    QString path(const QString& name) const { return m_root->path() + u'/' + name; }

    // The X screen's size in pixels, set before start().
    QSize screenSize{1280, 800};
    QString display;
    QString home;
    QString config;
    // Without one, a window stays where its program puts it, undecorated.
    bool windowManager = true;
    // The server keeps its screen in a file that framebuffer() reads.
    bool keepFramebufferFile = false;
    // The window manager's configuration file; by default none (the sandbox has none), so
    // that it binds no keys.
    QString windowManagerConfig;
    // Which window manager runs: "openbox" (the default), "xfwm4" or "metacity".
    QString manager = QStringLiteral("openbox");

private:
    QString busAddress() const
    {
        return QStringLiteral("unix:path=") + path(QStringLiteral("bus"));
    }
    // A session bus on a socket in the sandbox; ready once the socket is there.
    bool startBus() { return startSessionBus(m_bus, path(QStringLiteral("bus"))); }

    QString binDir() const { return m_root->path() + QStringLiteral("/bin"); }
    void makeFakeOpener()
    {
        QDir().mkpath(binDir());
        const QString script = binDir() + QStringLiteral("/xdg-open");
        QFile f(script);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + openerLog().toLocal8Bit() +
                    "'\nexit 0\n");
            f.close();
            f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
        }
    }

    std::unique_ptr<QTemporaryDir> m_root;
    mutable std::unique_ptr<PointerWatch> m_watch;
    QProcess m_xvfb;
    QProcess m_wm;
    QProcess m_bus;
};

// A process on the session's display, ended when it goes out of scope.
class App
{
public:
    App() = default;
    App(const App&) = delete;
    ~App() { kill(); }
    // `extra` is added to the session's environment (a scale factor, another platform).
    bool start(const Session& s, const QString& program, const QStringList& args = {},
               const QProcessEnvironment& extra = {})
    {
        dieWithParent(m_p);
        QProcessEnvironment env = s.environment();
        env.insert(extra);
        if (!serviceIsLocal(env)) {
            qWarning("not started: no machine-wide service address on this machine");
            return false;
        }
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::ForwardedChannels);
        m_p.start(program, args);
        return m_p.waitForStarted();
    }
    // Waits for the process to end by itself; true when it did.
    bool waitForExit() { return m_p.waitForFinished(kPatienceMs); }
    int exitCode() const { return m_p.exitCode(); }
    bool running() const { return m_p.state() == QProcess::Running; }
    qint64 pid() const { return m_p.processId(); }
    void kill() { endProcess(m_p); }

private:
    QProcess m_p;
};

// The window underneath: green, the size of the screen, logging presses.
class UnderneathWindow : public QWidget
{
public:
    explicit UnderneathWindow(const QString& log, const QRect& geometry = QRect(0, 0, 1280, 800))
        : m_log(log)
    {
        setWindowTitle(QStringLiteral("Underneath recorder"));
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(geometry);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(kUnderneath)); }
    void mousePressEvent(QMouseEvent* e) override
    {
        QFile f(m_log);
        if (f.open(QIODevice::Append)) {
            const QPoint g = e->globalPosition().toPoint();
            f.write(QStringLiteral("%1 %2\n").arg(g.x()).arg(g.y()).toLatin1());
        }
    }
    // A press soon after another at the same place comes as a double click instead: it is a
    // press all the same. (Dropped, it lost a test's click that followed one from the case
    // before by less than the double-click time.)
    void mouseDoubleClickEvent(QMouseEvent* e) override { mousePressEvent(e); }

private:
    QString m_log;
};

inline int runUnderneath(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QFile(QString::fromLocal8Bit(argv[2])).open(QIODevice::WriteOnly); // empty log: ready
    // "--underneath <log> <title> x,y,w,h": another program's small window, elsewhere.
    UnderneathWindow w(QString::fromLocal8Bit(argv[2]));
    if (argc >= 5) {
        const QStringList g = QString::fromLatin1(argv[4]).split(u',');
        if (g.size() == 4) w.setGeometry(g[0].toInt(), g[1].toInt(), g[2].toInt(), g[3].toInt());
        w.setWindowTitle(QString::fromLocal8Bit(argv[3]));
    }
    // A Wayland client cannot place itself: a window as large as the screen is put in its corner
    // only if the compositor's placement says so, and Weston's follows its pointer. Maximized, it
    // is put there whatever the pointer does.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        w.showMaximized();
    else
        w.show();
    return app.exec();
}

// Presses the window underneath received, as screen points.
inline QList<QPoint> recordedClicks(const QString& log)
{
    QList<QPoint> points;
    QFile f(log);
    if (!f.open(QIODevice::ReadOnly)) return points;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> xy = line.split(' ');
        if (xy.size() == 2) points << QPoint(xy[0].toInt(), xy[1].toInt());
    }
    return points;
}

inline QString exe()
{
    return qEnvironmentVariable("TAVREL_EXE");
}

// Starts the overlay and waits for its window: the window's id, 0 when either failed.
inline qulonglong startOverlay(const Session& s, App& app, const QProcessEnvironment& extra = {})
{
    if (!app.start(s, exe(), {}, extra)) return 0;
    return s.waitForWindow(QStringLiteral("^Tavrel Quenor"));
}

// Starts the window underneath (this test program run with --underneath) logging its presses
// to `log`, and waits until it covers the screen.
// Starts a stand-alone notification area (trayer) at the screen's top right and waits until it
// shows.
inline bool startTray(const Session& s, App& tray)
{
    return tray.start(s, QStringLiteral("trayer"),
                      {"--edge", "top", "--align", "right", "--widthtype", "request",
                       "--heighttype", "pixel", "--height", "24"}) &&
           waitFor([&] {
               return s.xdotool({"search", "--onlyvisible", "--class", "^trayer$"});
           });
}

// The icon the stand-alone tray has taken in: the program's visible window, other than its
// overlay `overlay`, that lies in the tray's window tree; 0 when there is none.
inline qulonglong trayIcon(const Session& s, qulonglong overlay)
{
    QByteArray programs;
    s.xdotool({"search", "--onlyvisible", "--class", "^tavrel$"}, &programs);
    QByteArray out;
    s.xdotool({"search", "--class", "^trayer$"}, &out);
    for (const QByteArray& trayWindow : out.split('\n')) {
        QByteArray tree;
        if (trayWindow.trimmed().isEmpty() ||
            !s.run(QStringLiteral("xwininfo"), {"-tree", "-id", trayWindow.trimmed()}, &tree))
            continue;
        for (const QByteArray& line : programs.split('\n'))
            if (const qulonglong id = line.trimmed().toULongLong();
                id && id != overlay &&
                tree.contains(QByteArray("0x") + QByteArray::number(id, 16) + ' '))
                return id;
    }
    return 0;
}

// A rectangle in a failure's message: "500 x 450 at (200, 150)".
inline QString describe(const QRect& r)
{
    return QStringLiteral("%1 x %2 at (%3, %4)")
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y());
}

inline bool startUnderneath(const Session& s, App& underneath, const QString& log)
{
    if (!underneath.start(s, QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--underneath"), log}))
        return false;
    if (!s.waitForWindow(QStringLiteral("^Underneath recorder$"))) return false;
    return waitFor([&] {
        const QImage img = s.screenshot();
        return !img.isNull() && img.pixel(640, 400) == kUnderneath;
    });
}

// The opening most tests start with, in stored form.
inline void storeTestOpening(QSettings& s)
{
    s.setValue("Parametres/CacheX", 30);   // top
    s.setValue("Parametres/CacheY", 40);   // left
    s.setValue("Parametres/CacheCX", 130); // bottom
    s.setValue("Parametres/CacheCY", 160); // right
}

// A fresh profile placing the window at `window`; `more` adds its own values before it is
// written. True when it was written.
template <class F = void (*)(QSettings&)>
bool writeStartProfile(
    const Session& s, const QRect& window, F more = [](QSettings&) {})
{
    s.clearProfile();
    QSettings settings(s.profilePath(), QSettings::IniFormat);
    settings.setValue("Window/left", window.left());
    settings.setValue("Window/top", window.top());
    settings.setValue("Window/right", window.left() + window.width());
    settings.setValue("Window/bottom", window.top() + window.height());
    more(settings);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// Where the overlay's parts lie on the screen, from the program's own layout (never copied
// numbers): a window whose outer rectangle on the screen is `frame`, drawn at `scale` device
// pixels a logical pixel, is its sizing border around a client area laid out by layoutFor().
class OverlayPlaces
{
public:
    OverlayPlaces() = default;
    explicit OverlayPlaces(const QRect& frame, int scale = 1)
        : m_origin(frame.topLeft()), m_size(frame.size() / scale), m_scale(scale)
    {
    }

    // The client area's size in logical pixels, and the controls laid out on it.
    QSize clientSize() const { return m_size - QSize(2 * kBorder, 2 * kBorder); }
    StripLayout layout() const { return layoutFor(clientSize().width(), clientSize().height()); }

    // A point given in client (logical) coordinates, on the screen.
    QPoint client(QPoint p) const { return m_origin + (p + QPoint(kBorder, kBorder)) * m_scale; }
    QPoint client(int x, int y) const { return client(QPoint(x, y)); }
    // A point given in the coordinates of the panel under the strip, on the screen.
    QPoint panel(int x, int y) const { return client(x, layout().panel.top() + y); }
    // A rectangle given in client coordinates, on the screen.
    QRect onScreen(const QRect& r) const { return QRect(client(r.topLeft()), r.size() * m_scale); }
    // A control of the strip (`&StripLayout::quitter`, `comboAxes`...) and its centre.
    QRect rectOf(QRect StripLayout::*control) const { return onScreen(layout().*control); }
    QPoint centreOf(QRect StripLayout::*control) const
    {
        return client((layout().*control).center());
    }
    QRect axisList() const { return rectOf(&StripLayout::comboAxes); }
    // A point of the strip's bare background, which drags the window: on the first row, 100
    // pixels right of the mode list.
    QPoint stripBackground() const
    {
        const QRect list = layout().comboMode;
        return client(list.right() + 101, list.top() + 10);
    }
    // A point of the size grip, whatever the style makes its size: 4 pixels in from the client
    // area's bottom-right corner.
    QPoint grip() const { return client(clientSize().width() - 5, clientSize().height() - 5); }

private:
    QPoint m_origin;
    QSize m_size;
    int m_scale = 1;
};

// What the suites share: the virtual X server, the window underneath (for the suites that
// start one), and the overlay's window with where its parts lie. A suite derives from it
// beside QObject.
class OverlaySuite
{
protected:
    Session m_x;
    App m_underneath;
    qulonglong m_win = 0;
    QRect m_geo; // the overlay window's outer rectangle, as last read

    OverlayPlaces places() const { return OverlayPlaces(m_geo); }
    QPoint client(int x, int y) const { return places().client(x, y); }
    QPoint panel(int x, int y) const { return places().panel(x, y); }
    QPoint centreOf(QRect StripLayout::*control) const { return places().centreOf(control); }
    QRect axisList() const { return places().axisList(); }
    QPoint grip() const { return places().grip(); }
    QPoint stripBackground() const { return places().stripBackground(); }

    // Starts the overlay and reads where its window stands; false when it did not appear.
    bool startWindow(App& app, const QProcessEnvironment& extra = {})
    {
        m_win = startOverlay(m_x, app, extra);
        if (!m_win) return false;
        m_geo = m_x.geometry(m_win);
        return true;
    }
};

// A screenshot by the Weston compositor whose clients get `env`, taken into `dir`.
inline QImage westonScreenshot(const QProcessEnvironment& env, const QString& dir)
{
    QDir shots(dir);
    for (const QString& f : shots.entryList({QStringLiteral("*.png")}))
        shots.remove(f);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("weston-screenshooter"), {});
    if (!p.waitForFinished(kPatienceMs) || p.exitCode() != 0) return QImage();
    const QStringList files = shots.entryList({QStringLiteral("*.png")});
    return files.isEmpty()
               ? QImage()
               : QImage(shots.filePath(files.first())).convertToFormat(QImage::Format_RGB32);
}

} // namespace e2e

// Entry point of an end-to-end test: either the window underneath, or the test itself on the
// offscreen platform (it only drives other processes) in a sandbox of its own.
#define TAVREL_E2E_MAIN(TestObject)                                                                \
    int main(int argc, char* argv[])                                                               \
    {                                                                                              \
        if (argc >= 3 && qstrcmp(argv[1], "--underneath") == 0)                                    \
            return e2e::runUnderneath(argc, argv);                                                 \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                   \
        tavrel_test::Sandbox box;                                                                  \
        tavrel_test::sandbox = &box;                                                               \
        QApplication app(argc, argv);                                                              \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
