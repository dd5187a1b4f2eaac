// The overlay through XWayland under Wayland compositors that draw every X11 window whole,
// whatever its shape: KWin (software drawing), Mutter and Weston (pixman), each drawing its desktop
// into a window of a virtual X server, the program and a window underneath being X11 clients
// of the compositor's XWayland. The opening shows the window underneath, before and after a
// drag of the opening, the mask and the frame stay opaque; under KWin and Mutter, whose pointer
// is the outer server's, a press in the opening reaches the window underneath and one on the
// mask does not.
#include "e2e.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

using namespace e2e;

namespace
{
const QSize kScreen(1280, 800);
const QPoint kParked(1279, 799);

enum class Compositor { KWin, Mutter, Weston };

bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The smallest rectangle of `img` within `within` holding every pixel near `colour`.
QRect bounds(const QImage& img, const QRect& within, QRgb colour)
{
    QRect r;
    const QRect box = within & img.rect();
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (near(img.pixel(x, y), colour)) r |= QRect(x, y, 1, 1);
    return r;
}

QString name(QRgb c)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c));
}

// The first pixel of `r` not near `colour`, described; empty when there is none.
QString strayIn(const QImage& img, const QRect& r, QRgb colour)
{
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (!near(img.pixel(x, y), colour))
                return QStringLiteral("(%1, %2) shows %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(name(img.pixel(x, y)), name(colour));
    return {};
}

// The display and the authority file an XWayland was started with ("Xwayland :N ... -auth
// FILE ..."); no display when `pid` is no XWayland.
struct XWaylandServer {
    QString display, authority;
};
XWaylandServer xwaylandOf(qint64 pid)
{
    XWaylandServer server;
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return server;
    const QList<QByteArray> args = f.readAll().split('\0');
    if (args.isEmpty() || !args.first().endsWith("Xwayland")) return server;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i].startsWith(':') && server.display.isEmpty())
            server.display = QString::fromLatin1(args[i]);
        if (args[i] == "-auth" && i + 1 < args.size())
            server.authority = QString::fromLocal8Bit(args[i + 1]);
    }
    return server;
}
} // namespace

Q_DECLARE_METATYPE(Compositor)

class TestE2ECompositors : public QObject
{
    Q_OBJECT
    Session m_x; // the virtual X server the compositor draws into, without a window manager
    QProcess m_bus, m_compositor;
    QString m_busAddress, m_socket, m_log, m_xwayland, m_xauthority, m_clicks;

    // What an X11 client of the compositor's XWayland gets.
    QProcessEnvironment xwaylandEnvironment() const
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("DISPLAY"), m_xwayland);
        if (!m_xauthority.isEmpty()) env.insert(QStringLiteral("XAUTHORITY"), m_xauthority);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        return env;
    }
    // A tool run on the compositor's XWayland; true when it exited with status 0.
    bool onXWayland(const QString& program, const QStringList& args,
                    QByteArray* out = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(xwaylandEnvironment());
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, args);
        if (!p.waitForStarted() || !p.waitForFinished(kPatienceMs)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (out) *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    bool windowOnXWayland(const QString& title) const
    {
        return waitFor([&] {
            QByteArray out;
            return onXWayland(QStringLiteral("xdotool"),
                              {"search", "--onlyvisible", "--name", title}, &out) &&
                   !out.trimmed().isEmpty();
        });
    }
    // The pointer the compositor follows: the outer server's under KWin and Mutter; Weston's
    // X11 back-end follows none, so the X11 clients are driven on XWayland itself.
    static bool followsOuterPointer(Compositor c) { return c != Compositor::Weston; }
    bool drag(Compositor c, QPoint from, QPoint to) const
    {
        const auto tool = [&](const QStringList& args) {
            return followsOuterPointer(c) ? m_x.xdotool(args)
                                          : onXWayland(QStringLiteral("xdotool"), args);
        };
        const auto move = [&](QPoint p) {
            return tool({"mousemove", QString::number(p.x()), QString::number(p.y())});
        };
        if (!move(from) || !tool({"mousedown", "1"})) return false;
        pause(150);
        for (int i = 1; i <= 30; ++i) {
            if (!move(from + (to - from) * i / 30)) return false;
            pause(20);
        }
        pause(150);
        return tool({"mouseup", "1"}) && move(kParked);
    }

    // A session bus of the test's own, as a desktop has one.
    bool startBus()
    {
        if (m_bus.state() == QProcess::Running) return true;
        const QString socket = m_x.path(QStringLiteral("runtime/bus"));
        m_busAddress = QStringLiteral("unix:path=") + socket;
        return startSessionBus(m_bus, socket, 10000);
    }

    // Starts the compositor with its XWayland; an empty string when it started, else why not.
    QString startCompositor(Compositor c)
    {
        m_socket = QStringLiteral("tavrel-xw-%1").arg(QCoreApplication::applicationPid());
        m_log = m_x.path(QStringLiteral("compositor.log"));
        QFile::remove(m_log);
        QProcessEnvironment env = m_x.environment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM")); // KWin runs on a platform of its own
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        QString program;
        QStringList args;
        if (c == Compositor::KWin) {
            const QString kwin = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
            if (kwin.isEmpty()) return QStringLiteral("kwin_wayland is not installed");
            // The installed program carries file capabilities, which a container refuses to a
            // process run as root; a copy of the same name has none.
            program = m_x.path(QStringLiteral("kwin/kwin_wayland"));
            if (!QFile::exists(program) &&
                (!QDir().mkpath(QFileInfo(program).path()) || !QFile::copy(kwin, program)))
                return QStringLiteral("cannot copy ") + kwin;
            env.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q")); // no GPU
            env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
            args = QStringList{"--x11-display", m_x.display,
                               "--width",       QString::number(kScreen.width()),
                               "--height",      QString::number(kScreen.height()),
                               "--socket",      m_socket,
                               "--xwayland"};
        } else if (c == Compositor::Mutter) {
            program = QStandardPaths::findExecutable(QStringLiteral("mutter"));
            if (program.isEmpty()) return QStringLiteral("mutter is not installed");
            env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
            env.insert(QStringLiteral("MUTTER_DEBUG_DUMMY_MODE_SPECS"),
                       QStringLiteral("%1x%2").arg(kScreen.width()).arg(kScreen.height()));
            args = QStringList{"--nested", "--wayland", "--wayland-display", m_socket};
        } else {
            program = QStandardPaths::findExecutable(QStringLiteral("weston"));
            if (program.isEmpty()) return QStringLiteral("weston is not installed");
            args = QStringList{"--backend=x11-backend.so",
                               "--width=" + QString::number(kScreen.width()),
                               "--height=" + QString::number(kScreen.height()),
                               "--socket=" + m_socket,
                               "--xwayland",
                               "--use-pixman",
                               "--idle-time=0"};
        }
        m_compositor.setProcessEnvironment(env);
        m_compositor.setStandardOutputFile(m_log);
        m_compositor.setStandardErrorFile(m_log);
        dieWithParent(m_compositor);
        m_compositor.start(program, args);
        if (!m_compositor.waitForStarted()) return QStringLiteral("cannot start ") + program;
        // Its XWayland's display: the one its log names (Weston starts XWayland when the first
        // X11 client comes), or that of the XWayland it started (KWin, Mutter).
        static const QRegularExpression listening(QStringLiteral("listening on display (:\\d+)"));
        const bool up = waitFor([&] {
            if (m_compositor.state() != QProcess::Running) return false;
            QFile f(m_log);
            if (f.open(QIODevice::ReadOnly)) {
                const auto m = listening.match(QString::fromLocal8Bit(f.readAll()));
                if (m.hasMatch()) m_xwayland = m.captured(1);
            }
            const QString children =
                QStringLiteral("/proc/%1/task/%1/children").arg(m_compositor.processId());
            QFile kids(children);
            if (m_xwayland.isEmpty() && kids.open(QIODevice::ReadOnly))
                for (const QByteArray& pid : kids.readAll().split(' '))
                    if (const XWaylandServer x = xwaylandOf(pid.toLongLong());
                        !x.display.isEmpty()) {
                        m_xwayland = x.display;
                        m_xauthority = x.authority;
                    }
            return !m_xwayland.isEmpty() && onXWayland(QStringLiteral("xdpyinfo"), {});
        });
        if (!up) return QStringLiteral("no XWayland came up:\n") + logTail(m_log);
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        m_x.windowManager = false;
        QVERIFY2(m_x.start(), "no virtual X server for the compositors to draw into");
        QVERIFY2(startBus(), "no session bus (dbus-daemon) for the compositors");
        m_clicks = m_x.path(QStringLiteral("clicks.log"));
    }
    void cleanupTestCase()
    {
        endProcess(m_compositor);
        endProcess(m_bus);
        m_x.stop();
    }

    void openingShowsWindowUnderneath_data()
    {
        QTest::addColumn<Compositor>("compositor");
        QTest::newRow("KWin") << Compositor::KWin;
        QTest::newRow("Mutter") << Compositor::Mutter;
        QTest::newRow("Weston") << Compositor::Weston;
    }
    void openingShowsWindowUnderneath()
    {
        QFETCH(Compositor, compositor);
        m_xwayland.clear();
        m_xauthority.clear();
        const QString why = startCompositor(compositor);
        const auto stopCompositor = qScopeGuard([&] { endProcess(m_compositor); });
        if (!why.isEmpty()) QSKIP(qPrintable(QStringLiteral("the compositor cannot run: ") + why));
        QVERIFY(
            m_x.xdotool({"mousemove", QString::number(kParked.x()), QString::number(kParked.y())}));

        QFile::remove(m_clicks);
        App underneath;
        QVERIFY(underneath.start(m_x, QCoreApplication::applicationFilePath(),
                                 {QStringLiteral("--underneath"), m_clicks},
                                 xwaylandEnvironment()));
        QVERIFY2(windowOnXWayland(QStringLiteral("^Underneath recorder$")),
                 "the window underneath did not appear");

        // The opening at left 40, top 30, right 160, bottom 130 of the mask panel.
        QVERIFY(writeStartProfile(m_x, QRect(200, 150, 500, 450), storeTestOpening));
        App app;
        QVERIFY(app.start(m_x, exe(), {}, xwaylandEnvironment()));
        QVERIFY2(windowOnXWayland(QStringLiteral("^Tavrel Quenor")),
                 "the overlay window did not appear");

        // The mask panel on screen, wherever the compositor put the window, and the opening
        // in it: the part of the panel that shows the window below.
        QImage shot;
        QRect panel, hole;
        const bool seen = waitFor([&] {
            shot = m_x.screenshot();
            if (shot.size() != kScreen) return false;
            panel = bounds(shot, shot.rect(), kMaskBlue);
            hole = panel.isValid() ? bounds(shot, panel, kUnderneath) : QRect();
            return panel.width() > 300 && panel.height() > 300 && hole.width() >= 100 &&
                   hole.height() >= 80;
        });
        QVERIFY2(seen, qPrintable(QStringLiteral("the mask and its opening never showed: panel "
                                                 "%1x%2, opening %3x%4; at the opening's place "
                                                 "the screen shows %5")
                                      .arg(panel.width())
                                      .arg(panel.height())
                                      .arg(hole.width())
                                      .arg(hole.height())
                                      .arg(panel.isValid()
                                               ? name(shot.pixel(panel.topLeft() + QPoint(80, 70)))
                                               : QStringLiteral("no mask"))));
        // The opening is a plain rectangle of what lies below, framed in red, in the opaque mask.
        const QString stray = strayIn(shot, hole, kUnderneath);
        QVERIFY2(stray.isEmpty(), qPrintable(stray));
        const QPoint o = panel.topLeft();
        QCOMPARE(hole.topLeft() - o, QPoint(45, 35));
        QVERIFY(near(shot.pixel(o + QPoint(42, 80)), kFrameRed));
        QVERIFY(near(shot.pixel(o + QPoint(300, 100)), kMaskBlue));
        QVERIFY(near(shot.pixel(o + QPoint(30, 80)), kMaskBlue));

        // The handle dragged by (60, 20): the opening goes to (100, 50)-(220, 150); no stale
        // picture of the mask or the frame stays in it, and where it was the mask is back.
        QVERIFY(drag(compositor, o + QPoint(168, 138), o + QPoint(228, 158)));
        QRect moved;
        const bool followed = waitFor([&] {
            shot = m_x.screenshot();
            if (shot.size() != kScreen) return false;
            moved = bounds(shot, panel, kUnderneath);
            return moved.topLeft() - o == QPoint(105, 55) &&
                   strayIn(shot, moved, kUnderneath).isEmpty() &&
                   near(shot.pixel(o + QPoint(60, 40)), kMaskBlue);
        });
        QVERIFY2(followed,
                 qPrintable(QStringLiteral("after the drag the opening is at (%1, %2) %3x%4 of "
                                           "the panel (%5), the old one shows %6")
                                .arg(moved.x() - o.x())
                                .arg(moved.y() - o.y())
                                .arg(moved.width())
                                .arg(moved.height())
                                .arg(strayIn(shot, moved, kUnderneath))
                                .arg(name(shot.pixel(o + QPoint(60, 40))))));
        QCOMPARE(moved.size(), hole.size());
        QVERIFY(near(shot.pixel(o + QPoint(102, 100)), kFrameRed));
        QVERIFY(near(shot.pixel(o + QPoint(230, 100)), kMaskBlue));

        if (!followsOuterPointer(compositor)) return;
        // A press on the mask stays with it; one in the opening reaches the window below.
        QVERIFY(m_x.xdotool({"mousemove", "--sync", QString::number(o.x() + 300),
                             QString::number(o.y() + 100), "click", "1"}));
        const QPoint inside = o + QPoint(160, 100);
        QVERIFY(m_x.xdotool({"mousemove", "--sync", QString::number(inside.x()),
                             QString::number(inside.y()), "click", "1"}));
        QVERIFY2(waitFor([&] { return !recordedClicks(m_clicks).isEmpty(); }),
                 "the press in the opening never reached the window below");
        QCOMPARE(recordedClicks(m_clicks), QList<QPoint>{inside});
    }
};

TAVREL_E2E_MAIN(TestE2ECompositors)
#include "tst_e2e_compositors.moc"
