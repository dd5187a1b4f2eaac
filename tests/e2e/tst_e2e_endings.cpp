// How the program ends when it is not through its own buttons, on a real X server: a signal
// or a lost display keeps what « Réglages » took, a kill at any moment around « Quitter »
// leaves the old profile or the new one and never a mix, a profile that is no regular file
// neither holds the start nor is written through, and the single copy stays single when the
// temporary folder's name for it was taken by someone else.
#include "e2e.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace e2e;

namespace
{
const QRect kWindow(200, 150, 500, 450);

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program on the session's display, with the status it ended with.
class Program
{
public:
    ~Program()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished();
        }
    }
    bool start(const Session& s, const QProcessEnvironment& extra = {})
    {
        dieWithParent(m_p);
        QProcessEnvironment env = s.environment();
        env.insert(extra);
        if (!serviceIsLocal(env)) return false;
        m_p.setProcessEnvironment(env);
        m_p.setProcessChannelMode(QProcess::ForwardedChannels);
        m_p.start(exe(), {});
        return m_p.waitForStarted();
    }
    bool waitForExit(int ms = kPatienceMs) { return m_p.waitForFinished(ms); }
    bool exitedWithZero() const
    {
        return m_p.state() == QProcess::NotRunning && m_p.exitStatus() == QProcess::NormalExit &&
               m_p.exitCode() == 0;
    }
    QString how() const
    {
        return m_p.exitStatus() == QProcess::CrashExit
                   ? QStringLiteral("killed")
                   : QStringLiteral("exit %1").arg(m_p.exitCode());
    }
    qint64 pid() const { return m_p.processId(); }
    bool running() const { return m_p.state() == QProcess::Running; }

private:
    QProcess m_p;
};

// What one file system entry is, told apart well enough to see that nothing replaced it.
QString identity(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("none");
    QString id = QStringLiteral("mode %1 inode %2 size %3 time %4.%5")
                     .arg(st.st_mode, 0, 8)
                     .arg(st.st_ino)
                     .arg(st.st_size)
                     .arg(st.st_mtim.tv_sec)
                     .arg(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode)) id += QStringLiteral(" to ") + QFile::symLinkTarget(path);
    if (S_ISDIR(st.st_mode)) id += u' ' + QDir(path).entryList(QDir::AllEntries).join(u',');
    return id;
}
} // namespace

class TestE2EEndings : public QObject
{
    Q_OBJECT
    Session m_x;
    App m_underneath;

    bool writeProfile(const Session& s) const
    {
        return writeStartProfile(s, kWindow, [](QSettings& settings) {
            settings.setValue("Parametres/BordureEpaisseur", 5);
            storeTestOpening(settings);
        });
    }

    qulonglong startAndWait(const Session& s, Program& app) const
    {
        if (!app.start(s)) return 0;
        return s.waitForWindow(QStringLiteral("^Tavrel Quenor"));
    }

    // « Réglages », a thickness of 15 typed in, OK by Return; true once the dialog closed.
    bool setThicknessWithOk(const Session& s, const QRect& geo) const
    {
        s.click(OverlayPlaces(geo).centreOf(&StripLayout::reglages));
        const qulonglong dlg = s.waitForWindow(QStringLiteral("^Options - Tavrel Quenor$"));
        if (!dlg) return false;
        s.xdotool({"windowactivate", "--sync", QString::number(dlg)});
        s.key(QStringLiteral("Tab Tab ctrl+a 1 5 Return"));
        return waitFor(
            [&] { return s.windows(QStringLiteral("^Options - Tavrel Quenor$")).isEmpty(); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(m_x.start(), "no X server with a window manager");
        QVERIFY(startUnderneath(m_x, m_underneath, m_x.path(QStringLiteral("clicks.log"))));
    }

    // Ended from outside after the thickness was taken with OK: a signal ends it through the
    // cancel command (exit 0; the settings stored, the opening and the placement not, as
    // that command stores them), a lost display ends it too, and the thickness is kept either
    // way. A signal while the dialog is open closes the dialog as its close box would.
    void endedFromOutside_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("dialogOpen");
        QTest::newRow("SIGTERM") << "TERM" << false;
        QTest::newRow("SIGINT") << "INT" << false;
        QTest::newRow("SIGHUP") << "HUP" << false;
        QTest::newRow("SIGTERM with the dialog open") << "TERM" << true;
        QTest::newRow("X server killed") << "X" << false;
    }
    void endedFromOutside()
    {
        QFETCH(QString, end);
        QFETCH(bool, dialogOpen);
        // A display of its own: this one may be killed.
        Session x;
        QVERIFY2(x.start(), "no X server with a window manager");
        QVERIFY(writeProfile(x));
        Program app;
        const qulonglong win = startAndWait(x, app);
        QVERIFY2(win, "the overlay window did not appear");
        const QRect geo = x.geometry(win);
        QCOMPARE(geo, kWindow);
        QVERIFY2(setThicknessWithOk(x, geo), "the settings dialog did not take the thickness");
        // The opening moves a line down, which only « Quitter » stores.
        x.key(QStringLiteral("ctrl+alt+Next"));
        if (dialogOpen) {
            x.click(OverlayPlaces(geo).centreOf(&StripLayout::reglages));
            QVERIFY(x.waitForWindow(QStringLiteral("^Options - Tavrel Quenor$")));
        }
        if (end == u"X") {
            x.stop();
            QVERIFY2(app.waitForExit(), "the program outlived its display");
        } else {
            const int sig = end == u"TERM" ? SIGTERM : end == u"INT" ? SIGINT : SIGHUP;
            QCOMPARE(::kill(pid_t(app.pid()), sig), 0);
            QVERIFY2(app.waitForExit(5000), "the program did not end");
            QVERIFY2(app.exitedWithZero(), qPrintable(app.how()));
        }
        QSettings s(x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/BordureEpaisseur").toInt(), 15);
        QCOMPARE(s.value("Parametres/CacheX").toInt(), 30);
        QCOMPARE(s.value("Window/left").toInt(), kWindow.left());
    }

    // Killed at random moments around « Quitter », which moves both the window and the opening:
    // the file is the old one byte for byte, or holds both the new placement and the new
    // opening.
    void killedAroundQuitter()
    {
        QVERIFY(writeProfile(m_x));
        const QByteArray old = fileBytes(m_x.profilePath());
        const QPoint moved(260, 190);
        int oldSeen = 0, newSeen = 0;
        constexpr int kRuns = 40;
        for (int run = 0; run < kRuns; ++run) {
            {
                QFile f(m_x.profilePath());
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(old);
            }
            Program app;
            const qulonglong win = startAndWait(m_x, app);
            QVERIFY2(win, "the overlay window did not appear");
            QRect geo = m_x.geometry(win);
            const QPoint inOpening = OverlayPlaces(geo).panel(100, 80);
            // The mask is up, then the opening moves a line down, off that point.
            QVERIFY2(waitFor([&] {
                         const QImage img = m_x.screenshot();
                         return !img.isNull() &&
                                img.pixel(OverlayPlaces(geo).panel(300, 100)) == kMaskBlue;
                     }),
                     "the mask never showed");
            QVERIFY(waitFor([&] {
                m_x.key(QStringLiteral("ctrl+alt+Next"));
                return waitFor(
                    [&] {
                        const QImage img = m_x.screenshot();
                        return !img.isNull() && img.pixel(inOpening) == kMaskBlue;
                    },
                    1500);
            }));
            m_x.xdotool({"windowmove", QString::number(win), QString::number(moved.x()),
                         QString::number(moved.y())});
            QVERIFY(waitFor([&] { return m_x.geometry(win).topLeft() == moved; }));
            geo = m_x.geometry(win);
            // The click goes off on its own, and the kill follows it at a random moment: before
            // the click arrives, while the file is written, or once the program has ended.
            m_x.moveMouse(OverlayPlaces(geo).centreOf(&StripLayout::quitter));
            QProcess clicker;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), m_x.display);
            clicker.setProcessEnvironment(env);
            clicker.start(QStringLiteral("xdotool"), {"click", "1"});
            QVERIFY(clicker.waitForStarted());
            QThread::usleep(QRandomGenerator::global()->bounded(60000));
            if (app.running()) ::kill(pid_t(app.pid()), SIGKILL);
            clicker.waitForFinished();
            QVERIFY(app.waitForExit());

            const QByteArray now = fileBytes(m_x.profilePath());
            if (now == old) {
                ++oldSeen;
                continue;
            }
            QSettings s(m_x.profilePath(), QSettings::IniFormat);
            const int left = s.value("Window/left").toInt(), top = s.value("Window/top").toInt();
            const int openingTop = s.value("Parametres/CacheX").toInt();
            QVERIFY2(left == moved.x() && top == moved.y() && openingTop == 120,
                     qPrintable(QStringLiteral("run %1: window at %2,%3, opening's top %4")
                                    .arg(run)
                                    .arg(left)
                                    .arg(top)
                                    .arg(openingTop)));
            QCOMPARE(s.value("Parametres/BordureEpaisseur").toInt(), 5);
            ++newSeen;
        }
        qInfo("%d runs: %d left the old profile, %d the new one", kRuns, oldSeen, newSeen);
    }

    // A profile that is no regular file, or one far too large to be one: the window shows all
    // the same, « Quitter » ends the program, and the thing at the profile's place is as it was.
    void specialProfile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("folder") << "folder";
        QTest::newRow("socket") << "socket";
        QTest::newRow("100 MB of garbage") << "garbage";
    }
    void specialProfile()
    {
        QFETCH(QString, kind);
        m_x.clearProfile();
        const QString path = m_x.profilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        const QByteArray name = QFile::encodeName(path);
        int socketFd = -1;
        const auto closeSocket = qScopeGuard([&] {
            if (socketFd >= 0) ::close(socketFd);
        });
        if (kind == u"fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == u"zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == u"socket") {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            QVERIFY(std::size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
            QCOMPARE(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                     0);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray block(1 << 20, '\0');
            for (int i = 0; i < block.size(); ++i)
                block[i] = char(QRandomGenerator::global()->bounded(256));
            for (int i = 0; i < 100; ++i)
                QCOMPARE(f.write(block), qint64(block.size()));
        }
        const QString before = identity(path);
        const auto digest = [&] {
            if (kind != u"garbage") return QByteArray();
            QFile f(path);
            QCryptographicHash hash(QCryptographicHash::Sha1);
            return f.open(QIODevice::ReadOnly) && hash.addData(&f) ? hash.result() : QByteArray();
        };
        const QByteArray contents = digest();

        Program app;
        QVERIFY2(app.start(m_x), "the program did not start");
        const qulonglong win = m_x.waitForWindow(QStringLiteral("^Tavrel Quenor"));
        QVERIFY2(win, "the overlay window did not appear");
        // With no stored placement, put where « Quitter » is known to be.
        QVERIFY(waitFor([&] {
            m_x.xdotool({"windowmove", QString::number(win), "200", "150"});
            return waitFor([&] { return m_x.geometry(win).topLeft() == QPoint(200, 150); }, 1000);
        }));
        m_x.click(OverlayPlaces(m_x.geometry(win)).centreOf(&StripLayout::quitter));
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not end the program");
        QVERIFY2(app.exitedWithZero(), qPrintable(app.how()));
        QCOMPARE(identity(path), before);
        QCOMPARE(digest(), contents);
        // Nothing was left beside it either.
        QCOMPARE(
            QDir(QFileInfo(path).path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("tavrel.conf")});
        m_x.clearProfile();
    }

    // Without a runtime folder the lock goes in the temporary folder; when the name for it is
    // taken by a folder open to all, or by a link to another's, a second start still finds
    // the first copy and hands over to it.
    void singleWhenTheFallbackFolderIsTaken_data()
    {
        QTest::addColumn<QString>("taken");
        QTest::newRow("folder open to all") << "open";
        QTest::newRow("link to another folder") << "link";
        QTest::newRow("free") << "";
    }
    void singleWhenTheFallbackFolderIsTaken()
    {
        QFETCH(QString, taken);
        QVERIFY(writeProfile(m_x));
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString name = temp.path() + QStringLiteral("/tavrel-%1").arg(::geteuid());
        if (taken == u"open") {
            QVERIFY(QDir().mkpath(name));
            QVERIFY(::chmod(QFile::encodeName(name).constData(), 0777) == 0);
        } else if (taken == u"link") {
            QVERIFY(QDir().mkpath(temp.path() + QStringLiteral("/elsewhere")));
            QVERIFY(QFile::link(temp.path() + QStringLiteral("/elsewhere"), name));
        }
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("TMPDIR"), temp.path());
        extra.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
        Program first;
        QVERIFY(first.start(m_x, extra));
        QVERIFY2(m_x.waitForWindow(QStringLiteral("^Tavrel Quenor")),
                 "the first copy showed no window");
        Program second;
        QVERIFY(second.start(m_x, extra));
        QVERIFY2(second.waitForExit(), "the second start did not end");
        QVERIFY2(second.exitedWithZero(), qPrintable(second.how()));
        QVERIFY(first.running());
        QCOMPARE(m_x.windows(QStringLiteral("^Tavrel Quenor")).size(), 1);
        // The taken name was left as it was found.
        if (taken == u"link") QVERIFY(QFileInfo(name).isSymLink());
        if (taken == u"open")
            QCOMPARE(QFileInfo(name).permissions() & QFile::WriteOther, QFile::WriteOther);
        ::kill(pid_t(first.pid()), SIGTERM);
        QVERIFY(first.waitForExit());
    }

    void cleanupTestCase()
    {
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2EEndings)
#include "tst_e2e_endings.moc"
