// The program started on a real X server with an announcement waiting: the pop-up shows the
// page before the main window; the page closes it by navigating to ".../abort", and the user
// closes it with Escape, on the first page as after a navigation. Then the main window shows.
#include "cannedserver.h"
#include "e2e/e2e.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>

namespace
{
QString findTool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Each page asks the test, again and again, where it should go (saying where it is), and
// goes there when told.
const QByteArray kPage = "<html><body style='background:#fc8'><h1>Annonce</h1><script>"
                         "function poll(){fetch('/go?at='+location.pathname).then(r=>r.text())"
                         ".then(t=>{if(t)location.href=t;else setTimeout(poll,200);})"
                         ".catch(()=>setTimeout(poll,200));}poll();</script></body></html>";
} // namespace

class TestPopUpE2E : public QObject
{
    Q_OBJECT
    e2e::Session m_x;
    QProcess m_app;
    CannedServer m_server;
    // Where the page is sent at its next question; told once.
    QByteArray m_next;
    // The service's answer when not the usual page and number.
    QByteArray m_answer;

    QProcessEnvironment xEnv() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), m_x.display);
        return env;
    }
    // Window ids with exactly this title.
    QStringList windows(const QString& title)
    {
        QByteArray out;
        m_x.xdotool({QStringLiteral("search"), QStringLiteral("--name"),
                     QLatin1Char('^') + title + QLatin1Char('$')},
                    &out);
        return QString::fromLatin1(out).split(u'\n', Qt::SkipEmptyParts);
    }
    // True once the page at `path` is shown and running.
    bool pageShown(const QByteArray& path)
    {
        return e2e::waitFor(
            [&] {
                return std::any_of(m_server.requests.cbegin(), m_server.requests.cend(),
                                   [&](const auto& r) { return r.target == "/go?at=" + path; });
            },
            60000);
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
            findTool("xdotool").isEmpty())
            QSKIP("Xvfb, openbox and xdotool are needed");
        if (!QFile::exists(qEnvironmentVariable("TAVREL_EXE"))) QSKIP("TAVREL_EXE is not built");
        // A server that takes connections and a window manager that is up, before any
        // program is started on them.
        QVERIFY2(m_x.start(), "no X server with a window manager");

        QVERIFY(m_server.start());
        m_server.respond = [this](const QByteArray& target) -> QByteArray {
            if (target.startsWith("/infoTavrel.php")) {
                if (m_answer.startsWith("HTTP/")) return m_answer; // a whole response of its own
                return HttpResponse(
                    200, m_answer.isNull() ? m_server.base() + "/news/page\r\n17\r\n" : m_answer);
            }
            if (target == "/news/page" || target == "/news/second")
                return HttpResponse(200, kPage, true, "Content-Type: text/html\r\n");
            if (target.startsWith("/go?")) return HttpResponse(200, std::exchange(m_next, {}));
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
        m_x.stop();
    }

    // A body whose first line is its line feed alone names an empty page: the pop-up opens
    // on it, the number is remembered, and the main window follows once the user closed it.
    void emptyFirstLineOpensThePopUp()
    {
        m_server.requests.clear();
        m_answer = "\n5\n";
        const auto restore = qScopeGuard([this] { m_answer = QByteArray(); });
        {
            QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenor"),
                           QStringLiteral("Tavrel"));
            user.remove(QStringLiteral("Annnonce"));
        }
        m_app.setProcessEnvironment(xEnv());
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(qEnvironmentVariable("TAVREL_EXE"), {});
        QVERIFY(m_app.waitForStarted());
        const auto end = qScopeGuard([this] { stop(m_app); });
        const QString popUp = QStringLiteral("Informations Quenor");
        const QString main = QStringLiteral("Tavrel Quenor / .*");
        // Either the pop-up or, when it is wrongly skipped, the main window comes first.
        QVERIFY2(e2e::waitFor([&] { return !windows(popUp).isEmpty() || !windows(main).isEmpty(); },
                              60000),
                 "neither window showed");
        QVERIFY2(!windows(popUp).isEmpty(), "the main window came without the pop-up");
        QVERIFY(windows(main).isEmpty());
        QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenor"),
                       QStringLiteral("Tavrel"));
        QCOMPARE(user.value(QStringLiteral("Annnonce")).toString(), QStringLiteral("5"));
        // Only the service was asked: an empty page loads nothing.
        QCOMPARE(m_server.requests.size(), 1);
        const QStringList ids = windows(popUp);
        QVERIFY(!ids.isEmpty());
        m_x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), ids.first()});
        m_x.key(QStringLiteral("Escape"));
        QVERIFY2(e2e::waitFor([&] { return windows(popUp).isEmpty(); }), "the pop-up never closed");
        QVERIFY2(e2e::waitFor([&] { return !windows(main).isEmpty(); }),
                 "the main window never showed");
    }

    // A body without end, in the chunked transfer coding: the check gives up within its ten
    // seconds and the main window follows, whatever the chunks hold. Timed against a start
    // whose service refuses at once, measured beside it, so that a busy machine's slower start
    // counts in both.
    void endlessChunkedBodyKeepsTheBudget_data()
    {
        QTest::addColumn<QByteArray>("first");   // after the head
        QTest::addColumn<QByteArray>("endless"); // then this, again and again
        QTest::newRow("carriage returns")
            << QByteArray("1\r\n\r\r\n") << QByteArray("1\r\n\r\r\n").repeated(4096);
        QTest::newRow("a chunk size line without end") << QByteArray("1") << QByteArray(65536, '0');
        QTest::newRow("an extension without end") << QByteArray("1;x=") << QByteArray(65536, 'a');
        QTest::newRow("page, then carriage returns")
            << QByteArray("18\r\nhttp://127.0.0.1/news/x\r\n\r\n")
            << QByteArray("1\r\n\r\r\n").repeated(4096);
        // Well-formed, and a kilobyte on the wire for each byte of body: only the budget ends it.
        QTest::newRow("carriage returns behind long extensions")
            << QByteArray() << ("1;x=" + QByteArray(1000, 'a') + "\r\n\r\r\n").repeated(64);
    }
    void endlessChunkedBodyKeepsTheBudget()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, endless);
        const auto restore = qScopeGuard([this] {
            m_answer = QByteArray();
            m_server.endless = QByteArray();
        });
        // Milliseconds from the start to the first window, -1 when none came.
        const auto toFirstWindow = [this] {
            m_server.requests.clear();
            m_app.setProcessEnvironment(xEnv());
            m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QElapsedTimer clock;
            clock.start();
            m_app.start(qEnvironmentVariable("TAVREL_EXE"), {});
            if (!m_app.waitForStarted()) return qint64(-1);
            const auto end = qScopeGuard([this] { stop(m_app); });
            const QString main = QStringLiteral("Tavrel Quenor / .*");
            const QString popUp = QStringLiteral("Informations Quenor");
            // Looked for well past the bound, so that a late window is told apart from one
            // that never comes.
            if (!e2e::waitFor([&] { return !windows(main).isEmpty() || !windows(popUp).isEmpty(); },
                              30000))
                return qint64(-1);
            return clock.elapsed();
        };
        m_answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
        const qint64 plain = toFirstWindow();
        QVERIFY2(plain >= 0, "no window showed after a refusal");
        m_answer = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + first;
        m_server.endless = endless;
        const qint64 shown = toFirstWindow();
        QVERIFY2(shown >= 0, "no window showed");
        QVERIFY(!m_server.requests.isEmpty());
        qInfo("main window after %lld ms, %lld ms after a refusal", shown, plain);
        // The budget and a second: letting go of a server still sending is no part of the start.
        QVERIFY2(shown - plain < 11000, QByteArray::number(shown - plain).constData());
    }

    // How the pop-up is closed: "abort" by the page, "Escape" by the user; `second` first
    // navigates to another page.
    void popUpBeforeMainWindow_data()
    {
        QTest::addColumn<QString>("close");
        QTest::addColumn<bool>("second");
        QTest::newRow("page navigates to abort") << QStringLiteral("abort") << false;
        QTest::newRow("Escape on the first page") << QStringLiteral("Escape") << false;
        QTest::newRow("Escape after a navigation") << QStringLiteral("Escape") << true;
    }

    void popUpBeforeMainWindow()
    {
        QFETCH(QString, close);
        QFETCH(bool, second);
        m_server.requests.clear();
        m_next.clear();
        {
            QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenor"),
                           QStringLiteral("Tavrel"));
            user.remove(QStringLiteral("Annnonce"));
        }
        const QString profile =
            tavrel_test::sandbox->config + QStringLiteral("/Quenor/tavrel.conf");
        QFile::remove(profile);
        QVERIFY2(e2e::serviceIsLocal(xEnv()),
                 "the program would ask for a service beyond this machine");
        m_app.setProcessEnvironment(xEnv());
        m_app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_app.start(qEnvironmentVariable("TAVREL_EXE"), {});
        QVERIFY(m_app.waitForStarted());

        const QString popUp = QStringLiteral("Informations Quenor");
        // A pattern: the title ends with the partner credit in parentheses.
        const QString main = QStringLiteral("Tavrel Quenor / .*");
        // Each try runs a tool, which QTRY's count of tries leaves out: waits go by the clock.
        QVERIFY2(e2e::waitFor([&] { return !windows(popUp).isEmpty(); }, 60000),
                 "the pop-up never showed");
        QVERIFY(windows(main).isEmpty());
        // The page itself is shown in it.
        QVERIFY2(pageShown("/news/page"), "the page never ran");
        QVERIFY(windows(main).isEmpty());
        // The user edits the profile meanwhile: the program starts from the file as it is
        // once the pop-up has closed, and its exit keeps the edit.
        {
            QDir().mkpath(QFileInfo(profile).path());
            QFile f(profile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Parametres]\nFondCouleur=0x0000FF00\n");
        }
        if (second) {
            m_next = "/news/second";
            QVERIFY2(pageShown("/news/second"), "the second page never ran");
            QVERIFY(windows(main).isEmpty());
        }

        if (close == QLatin1String("abort")) {
            m_next = "/news/abort";
        } else {
            const QStringList ids = windows(popUp);
            QVERIFY(!ids.isEmpty());
            m_x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), ids.first()});
            m_x.key(close);
        }
        QVERIFY2(e2e::waitFor([&] { return windows(popUp).isEmpty(); }), "the pop-up never closed");
        QVERIFY2(e2e::waitFor([&] { return !windows(main).isEmpty(); }),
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
        // Ended by the window manager's close command, the program saves its settings.
        const QStringList ids = windows(main);
        QVERIFY(!ids.isEmpty());
        m_x.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), ids.first()});
        m_x.key(QStringLiteral("alt+F4"));
        QVERIFY2(m_app.waitForFinished(10000), "the program did not end");
        QFile f(profile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray saved = f.readAll();
        QVERIFY2(saved.contains("FondCouleur=0x0000FF00\n"), saved.constData());
    }
};

TAVREL_TEST_MAIN(TestPopUpE2E)
#include "tst_popup_e2e.moc"
