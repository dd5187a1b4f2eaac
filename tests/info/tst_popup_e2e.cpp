// The program started on a real X server with an announcement waiting: the pop-up shows the
// page before the main window, and the page closes it by navigating to ".../abort".
#include "cannedserver.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>

namespace
{
QString findTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// The page asks the test, again and again, whether it may leave; then it navigates to abort.
const QByteArray kPage = "<html><body style='background:#fc8'><h1>Annonce</h1><script>"
                         "function poll(){fetch('/go').then(r=>r.text()).then(t=>{"
                         "if(t=='yes')location.href='/news/abort';else setTimeout(poll,200);})"
                         ".catch(()=>setTimeout(poll,200));}poll();</script></body></html>";
} // namespace

class TestPopUpE2E : public QObject
{
    Q_OBJECT
    QProcess m_xvfb, m_wm, m_app;
    QString m_display;
    CannedServer m_server;
    bool m_mayLeave = false;

    QProcessEnvironment xEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), m_display);
        return env;
    }
    // Window ids with exactly this title.
    QStringList windows(const QString& title)
    {
        QByteArray out;
        xTool("xdotool",
              {QStringLiteral("search"), QStringLiteral("--name"),
               QLatin1Char('^') + title + QLatin1Char('$')},
              &out);
        return QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts);
    }
    // Runs an X tool on the test's display; true when it succeeds.
    bool xTool(const char* name, const QStringList& args, QByteArray* out = nullptr)
    {
        QProcess p;
        p.setProcessEnvironment(xEnv());
        p.start(findTool(name), args);
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (out) *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    // Waits for `condition` by the clock: each try runs a tool, which QTRY's count of tries
    // would not include, stretching a minute's wait to the watchdog's five.
    template <class F> static bool waitFor(F condition, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        while (!condition()) {
            if (t.hasExpired(timeoutMs)) return false;
            QTest::qWait(100);
        }
        return true;
    }
    static void stop(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

private slots:
    void initTestCase()
    {
        if (findTool("Xvfb").isEmpty() || findTool("openbox").isEmpty() ||
            findTool("xdotool").isEmpty() || findTool("xprop").isEmpty())
            QSKIP("Xvfb, openbox, xdotool and xprop are needed");
        if (!QFile::exists(qEnvironmentVariable("TAVREL_EXE"))) QSKIP("TAVREL_EXE is not built");
        int n = 0;
        for (int tries = 0; tries < 50 && !n; ++tries) {
            const int c = QRandomGenerator::global()->bounded(400, 900);
            if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(c)) &&
                !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(c)))
                n = c;
        }
        QVERIFY(n);
        m_display = QStringLiteral(":%1").arg(n);
        m_xvfb.start(findTool("Xvfb"), {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                                        QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp")});
        // The server's socket appears before it takes connections: a program started in
        // between could not open the display.
        QVERIFY2(waitFor([&] { return xTool("xdotool", {QStringLiteral("getdisplaygeometry")}); },
                         20000),
                 "the X server never took a connection");
        m_wm.setProcessEnvironment(xEnv());
        m_wm.start(findTool("openbox"), {});
        QVERIFY(m_wm.waitForStarted());
        // The window manager is ready once it names itself on the root window.
        QVERIFY2(waitFor(
                     [&] {
                         QByteArray out;
                         return xTool("xprop",
                                      {QStringLiteral("-root"),
                                       QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                                      &out) &&
                                out.contains("window id");
                     },
                     20000),
                 "the window manager never came up");

        QVERIFY(m_server.start());
        m_server.respond = [this](const QByteArray& target) -> QByteArray {
            if (target.startsWith("/infoTavrel.php"))
                return HttpResponse(200, m_server.base() + "/news/page\r\n17\r\n");
            if (target == "/news/page")
                return HttpResponse(200, kPage, true, "Content-Type: text/html\r\n");
            if (target == "/go") return HttpResponse(200, m_mayLeave ? "yes" : "no");
            return HttpResponse(404, "");
        };
        // The machine-wide settings the program reads: this test's own folder.
        QSettings machine(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quenor"),
                          QStringLiteral("Tavrel"));
        machine.setValue(QStringLiteral("Service"), QString::fromLatin1(m_server.base()));
        machine.sync();
    }

    void cleanupTestCase()
    {
        stop(m_app);
        stop(m_wm);
        stop(m_xvfb);
    }

    void popUpBeforeMainWindowAndClosedByAbort()
    {
        m_app.setProcessEnvironment(xEnv());
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(qEnvironmentVariable("TAVREL_EXE"), {});
        QVERIFY(m_app.waitForStarted());

        const QString popUp = QStringLiteral("Informations Quenor");
        // A pattern: the title (string 134) ends with the partner credit in parentheses.
        const QString main = QStringLiteral("Tavrel Quenor / .*");
        QVERIFY2(waitFor([&] { return !windows(popUp).isEmpty(); }, 60000),
                 "the pop-up never showed");
        QVERIFY(windows(main).isEmpty());
        // The page itself is shown in it.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(m_server.requests.cbegin(), m_server.requests.cend(),
                                             [](const auto& r) { return r.target == "/go"; }),
                                 60000);
        QVERIFY(windows(main).isEmpty());

        m_mayLeave = true;
        QVERIFY2(waitFor([&] { return windows(popUp).isEmpty(); }, 30000),
                 "the pop-up never closed");
        QVERIFY2(waitFor([&] { return !windows(main).isEmpty(); }, 30000),
                 "the main window never showed");
        QCOMPARE(m_app.state(), QProcess::Running);

        // The navigation to abort was cancelled: it never reached the server.
        QStringList targets;
        for (const auto& r : m_server.requests)
            targets << QString::fromLatin1(r.target);
        QVERIFY(targets.contains(QStringLiteral("/infoTavrel.php?v=0")));
        QVERIFY(!targets.contains(QStringLiteral("/news/abort")));
        // The announcement's number was remembered for the next start.
        QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenor"),
                       QStringLiteral("Tavrel"));
        QCOMPARE(user.value(QStringLiteral("Annnonce")).toString(), QStringLiteral("17"));
        stop(m_app);
    }
};

TAVREL_TEST_MAIN(TestPopUpE2E)
#include "tst_popup_e2e.moc"
