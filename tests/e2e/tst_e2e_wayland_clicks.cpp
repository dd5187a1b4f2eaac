// The overlay run natively on a Wayland compositor that takes pointer input: KWin drawing into
// a window of a virtual X server, whose X pointer, driven with xdotool, is the compositor's
// pointer. A press in the opening reaches the window underneath; a press on the mask or on the
// opening's frame stays with the overlay.
#include "e2e.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

using namespace e2e;

namespace
{
const QSize kScreen(1280, 800);
// Where the pointer waits while screenshots are taken, away from what they look at.
const QPoint kParked(1279, 799);
QRect bounds(const QImage& img, const QRect& within, QRgb colour)
{
    QRect r;
    for (int y = within.top(); y <= within.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x)
            if (line[x] == colour) r |= QRect(x, y, 1, 1);
    }
    return r;
}

enum Probe {
    OpeningLeft,
    OpeningRight,
    OpeningTopLeft,
    OpeningBottomRight,
    FrameLeft,
    FrameRight,
    FrameAbove,
    FrameBelow,
    MaskRight,
    MaskBelow
};
} // namespace

class TestE2EWaylandClicks : public QObject
{
    Q_OBJECT
    Session m_x; // the virtual X server KWin draws into, without a window manager
    QProcess m_bus, m_kwin, m_underneath;
    QString m_socket, m_busAddress, m_clicks, m_log;

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = m_x.environment();
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        return env;
    }
    // The compositor draws its whole screen into its window on the X server.
    QImage screenshot() const { return m_x.screenshot(); }
    // The compositor's screen fills the X screen from its corner, so its points are X points.
    bool click(QPoint p) const { return moveTo(p) && m_x.xdotool({"click", "1"}); }
    bool park() const { return moveTo(kParked); }
    bool moveTo(QPoint p) const
    {
        // "--sync" waits for a motion, which never comes when the pointer is already there.
        if (m_x.mouseLocation() == p) return true;
        return m_x.xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
    }
    // Where the compositor's window lies on the X server.
    QRect outputOnX() const
    {
        QByteArray tree;
        if (!m_x.run(QStringLiteral("xwininfo"), {"-root", "-tree"}, &tree)) return QRect();
        static const QRegularExpression geometry(
            QStringLiteral("(\\d+)x(\\d+)\\+(-?\\d+)\\+(-?\\d+)"));
        for (const QByteArray& line : tree.split('\n'))
            if (line.contains("\"KDE Wayland Compositor")) {
                const auto m = geometry.match(QString::fromUtf8(line));
                if (m.hasMatch())
                    return QRect(m.captured(3).toInt(), m.captured(4).toInt(),
                                 m.captured(1).toInt(), m.captured(2).toInt());
            }
        return QRect();
    }
    // A session bus of the test's own, as a desktop has one: KWin offers its interfaces there.
    bool startBus()
    {
        const QString socket = m_x.path(QStringLiteral("runtime/bus"));
        m_busAddress = QStringLiteral("unix:path=") + socket;
        return startSessionBus(m_bus, socket, 10000);
    }
    bool startKWin(const QString& program)
    {
        m_socket = QStringLiteral("tavrel-clicks-%1").arg(QCoreApplication::applicationPid());
        m_log = m_x.path(QStringLiteral("kwin.log"));
        QProcessEnvironment env = m_x.environment();
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // KWin runs on a platform plugin of its own.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("KWIN_COMPOSE"), QStringLiteral("Q")); // drawn without a GPU
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_busAddress);
        m_kwin.setProcessEnvironment(env);
        m_kwin.setStandardOutputFile(m_log);
        m_kwin.setStandardErrorFile(m_log);
        dieWithParent(m_kwin);
        m_kwin.start(program,
                     {"--x11-display", m_x.display, "--width", QString::number(kScreen.width()),
                      "--height", QString::number(kScreen.height()), "--socket", m_socket});
        if (!m_kwin.waitForStarted()) return false;
        return waitFor([&] {
            return m_kwin.state() == QProcess::Running &&
                   QFile::exists(env.value(QStringLiteral("XDG_RUNTIME_DIR")) + u'/' + m_socket) &&
                   outputOnX().isValid();
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        m_x.windowManager = false;
        QVERIFY2(m_x.start(), "no virtual X server for the compositor to draw into");
        const QString kwin = QStandardPaths::findExecutable(QStringLiteral("kwin_wayland"));
        if (kwin.isEmpty())
            QSKIP("kwin_wayland is not installed (Debian package kwin-wayland): no compositor "
                  "to click through");
        QVERIFY2(startBus(), "no session bus (dbus-daemon) for the compositor");
        // The installed program carries file capabilities, which a container refuses to a
        // process run as root; a copy has none. It keeps its name: KWin loads its own platform
        // plugin only into a program of that name.
        const QString copy = m_x.path(QStringLiteral("kwin/kwin_wayland"));
        QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
        QVERIFY2(QFile::copy(kwin, copy), qPrintable(QStringLiteral("cannot copy ") + kwin));
        if (!startKWin(copy))
            QSKIP(
                qPrintable(QStringLiteral("KWin could not start nested here:\n") + logTail(m_log)));
        QCOMPARE(outputOnX(), QRect(QPoint(0, 0), kScreen));
        QVERIFY(park());

        m_clicks = m_x.path(QStringLiteral("clicks.log"));
        dieWithParent(m_underneath);
        m_underneath.setProcessEnvironment(clientEnvironment());
        m_underneath.setProcessChannelMode(QProcess::ForwardedChannels);
        m_underneath.start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--underneath"), m_clicks});
        QVERIFY(m_underneath.waitForStarted());
        QImage shot;
        const bool filled = waitFor([&] {
            shot = screenshot();
            return shot.size() == kScreen && shot.pixel(0, 0) == kUnderneath &&
                   shot.pixel(1270, 0) == kUnderneath && shot.pixel(0, 799) == kUnderneath &&
                   shot.pixel(1270, 790) == kUnderneath;
        });
        if (!filled) {
            // What the screen showed instead is kept where it outlives the test, for a look.
            const QString kept = QDir::temp().filePath(
                QStringLiteral("tavrel-underneath-%1.png").arg(QCoreApplication::applicationPid()));
            const auto at = [&](int x, int y) {
                return shot.size() == kScreen ? QString::number(shot.pixel(x, y), 16)
                                              : QStringLiteral("-");
            };
            QFAIL(qPrintable(
                QStringLiteral("the window underneath never filled the screen: last screenshot "
                               "%1x%2 (%3), corners %4 %5 %6 %7, recorder %8; compositor log:\n%9")
                    .arg(shot.width())
                    .arg(shot.height())
                    .arg(shot.isNull() || !shot.save(kept) ? QStringLiteral("not kept") : kept)
                    .arg(at(0, 0), at(1270, 0), at(0, 799), at(1270, 790))
                    .arg(m_underneath.state() == QProcess::Running
                             ? QStringLiteral("running")
                             : QStringLiteral("exited with %1").arg(m_underneath.exitCode()))
                    .arg(logTail(m_log))));
        }
        // The compositor's seat must follow the X pointer for any press to mean something:
        // one press on the bare window underneath, where it is.
        const QPoint probe(640, 400);
        QVERIFY(click(probe));
        if (!waitFor([&] { return recordedClicks(m_clicks).contains(probe); }, 5000)) {
            QStringList got;
            for (const QPoint& p : recordedClicks(m_clicks))
                got << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
            QFAIL(
                qPrintable(QStringLiteral("the compositor's pointer does not follow the X "
                                          "pointer (a press at (640, 400) reached the window "
                                          "underneath at %1)")
                               .arg(got.isEmpty() ? QStringLiteral("no point") : got.join(u' '))));
        }
        QVERIFY(park());
    }
    void cleanupTestCase()
    {
        endProcess(m_underneath);
        endProcess(m_kwin);
        endProcess(m_bus);
        m_x.stop();
    }
    void init()
    {
        // The opening at left 40, top 30, right 160, bottom 130 of the mask panel.
        m_x.clearProfile();
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        s.setValue("Parametres/CacheX", 30);
        s.setValue("Parametres/CacheY", 40);
        s.setValue("Parametres/CacheCX", 130);
        s.setValue("Parametres/CacheCY", 160);
        s.setValue("Window/left", 200);
        s.setValue("Window/top", 150);
        s.setValue("Window/right", 700);
        s.setValue("Window/bottom", 600);
        s.sync();
        QCOMPARE(s.status(), QSettings::NoError);
        QVERIFY(QFile::resize(m_clicks, 0));
    }

    void pressReachesWindowBelowOnlyInOpening_data()
    {
        QTest::addColumn<int>("probe");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("opening, first column") << int(OpeningLeft) << true;
        QTest::newRow("opening, last column") << int(OpeningRight) << true;
        QTest::newRow("opening, top-left pixel") << int(OpeningTopLeft) << true;
        QTest::newRow("opening, bottom-right pixel") << int(OpeningBottomRight) << true;
        QTest::newRow("frame left of the opening") << int(FrameLeft) << false;
        QTest::newRow("frame right of the opening") << int(FrameRight) << false;
        QTest::newRow("frame above the opening") << int(FrameAbove) << false;
        QTest::newRow("frame below the opening") << int(FrameBelow) << false;
        QTest::newRow("mask right of the opening") << int(MaskRight) << false;
        QTest::newRow("mask below the opening") << int(MaskBelow) << false;
    }
    // A window clicked is raised above the others by this compositor, the overlay included
    // (a Wayland client cannot ask to stay above): every row starts the overlay anew.
    void pressReachesWindowBelowOnlyInOpening()
    {
        QFETCH(int, probe);
        QFETCH(bool, reaches);
        QProcess app;
        const auto quit = qScopeGuard([&] { endProcess(app); });
        dieWithParent(app);
        QVERIFY2(serviceIsLocal(clientEnvironment()),
                 "the program would ask for a service beyond this machine");
        app.setProcessEnvironment(clientEnvironment());
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(exe(), {});
        QVERIFY(app.waitForStarted());
        QVERIFY(park());

        // The mask panel on screen, wherever the compositor put the window, and the opening:
        // the part of the panel that shows the window below.
        QImage shot;
        QRect panel, hole;
        QVERIFY2(waitFor([&] {
                     shot = screenshot();
                     if (shot.size() != kScreen) return false;
                     panel = bounds(shot, shot.rect(), kMaskBlue);
                     hole = panel.isValid() ? bounds(shot, panel, kUnderneath) : QRect();
                     return panel.width() > 300 && panel.height() > 300 && hole.width() >= 100 &&
                            hole.height() >= 80;
                 }),
                 qPrintable(QStringLiteral("the overlay's mask and opening never showed: panel "
                                           "%1x%2, opening %3x%4")
                                .arg(panel.width())
                                .arg(panel.height())
                                .arg(hole.width())
                                .arg(hole.height())));
        // The opening is a plain rectangle of what lies below.
        for (int y = hole.top(); y <= hole.bottom(); ++y)
            for (int x = hole.left(); x <= hole.right(); ++x)
                QCOMPARE(shot.pixel(x, y), kUnderneath);

        const int cx = hole.center().x(), cy = hole.center().y();
        const QPoint at[] = {{hole.left(), cy},        {hole.right(), cy},
                             hole.topLeft(),           hole.bottomRight(),
                             {hole.left() - 1, cy},    {hole.right() + 1, cy},
                             {cx, hole.top() - 1},     {cx, hole.bottom() + 1},
                             {panel.right() - 20, cy}, {cx, panel.bottom() - 20}};
        QVERIFY(probe >= 0 && probe < int(std::size(at)));
        const QPoint point = at[probe];
        // What the eye sees there agrees with where the press is meant to go.
        QCOMPARE(shot.pixel(point) == kUnderneath, reaches);

        // After the probe, a press in the middle of the opening: once that one is in the log,
        // the probe's press has been dealt with too (the compositor keeps their order).
        const QPoint sentinel = hole.center();
        QVERIFY(click(point));
        QVERIFY(click(sentinel));
        if (!waitFor([&] { return recordedClicks(m_clicks).contains(sentinel); })) {
            QString got;
            for (const QPoint& p : recordedClicks(m_clicks))
                got += QStringLiteral(" (%1, %2)").arg(p.x()).arg(p.y());
            QFAIL(qPrintable(QStringLiteral("the press at (%1, %2), in the middle of the "
                                            "opening, never reached the window below; it got:%3")
                                 .arg(sentinel.x())
                                 .arg(sentinel.y())
                                 .arg(got)));
        }
        const QList<QPoint> expected =
            reaches ? QList<QPoint>{point, sentinel} : QList<QPoint>{sentinel};
        QCOMPARE(recordedClicks(m_clicks), expected);
        QVERIFY(app.state() == QProcess::Running);
    }
};

TAVREL_E2E_MAIN(TestE2EWaylandClicks)
#include "tst_e2e_wayland_clicks.moc"
