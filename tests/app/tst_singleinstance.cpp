// One running copy: the lock and socket, what a later start does, what the running copy
// takes from the socket, and copies that died without cleaning up.
#include "app/singleinstance.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QMetaEnum>
#include <QProcess>
#include <QSignalSpy>
#include <QThread>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{
// A raw connection to `path`, as any program of the user could make; -1 when refused.
int connectTo(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Runs the event loop until the other end has closed `fd`; false when it is still open after
// `ms` milliseconds.
bool closedByPeer(int fd, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        pollfd p{fd, POLLIN, 0};
        char c;
        if (::poll(&p, 1, 10) == 1 && ::recv(fd, &c, 1, MSG_DONTWAIT) == 0) return true;
    }
    return false;
}

mode_t permissions(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 07777;
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path(); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void laterStartShowsTheRunningCopy()
    {
        SingleInstance first(folder(), QStringLiteral("copy"));
        QCOMPARE(first.claim(), SingleInstance::Claim::Running);
        QCOMPARE(permissions(first.socketPath()), mode_t(0600));
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QElapsedTimer clock;
        clock.start();
        {
            SingleInstance later(folder(), QStringLiteral("copy"));
            QCOMPARE(later.claim(), SingleInstance::Claim::OtherShown);
        }
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(shown.wait(1000));
        QCOMPARE(shown.count(), 1);
        // Another name (another display) is another copy.
        SingleInstance elsewhere(folder(), QStringLiteral("other"));
        QCOMPARE(elsewhere.claim(), SingleInstance::Claim::Running);

        // A copy that has stopped listening but still holds the lock (it is saving): a start
        // waits for the lock, and then runs.
        first.stopListening();
        QVERIFY(!QFile::exists(first.socketPath()));
        SingleInstance ending(folder(), QStringLiteral("ending"));
        QLockFile endingLock(ending.lockPath());
        QVERIFY(endingLock.tryLock(0));
        std::thread release([&endingLock] {
            QThread::msleep(300);
            endingLock.unlock();
        });
        clock.restart();
        SingleInstance next(folder(), QStringLiteral("ending"));
        const SingleInstance::Claim claim = next.claim();
        release.join();
        QCOMPARE(claim, SingleInstance::Claim::Running);
        QVERIFY(clock.elapsed() >= 250);
    }

    // What a client sends, and whether it then stays connected saying nothing more.
    void onlyTheCommandIsTaken_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("silentAfter");
        QTest::newRow("other text") << QByteArray("hello\n") << false;
        QTest::newRow("command in capitals") << QByteArray("TAVREL-SHOW\n") << false;
        QTest::newRow("command and more") << SingleInstance::showCommand() + "x" << false;
        QTest::newRow("binary") << QByteArray("\0\xff\x01tavrel-show\n", 15) << false;
        QTest::newRow("nothing, then gone") << QByteArray() << false;
        QTest::newRow("half, then gone") << QByteArray("tavrel-") << false;
        QTest::newRow("nothing, silent") << QByteArray() << true;
        QTest::newRow("half, silent") << QByteArray("tavrel-sh") << true;
        QTest::newRow("long") << QByteArray(1 << 20, 'a') << false;
        QTest::newRow("action and more")
            << SingleInstance::command(SingleInstance::Request::Quit) + "x" << false;
        QTest::newRow("two actions in one")
            << SingleInstance::command(SingleInstance::Request::Quit) +
                   SingleInstance::command(SingleInstance::Request::Quit)
            << false;
        QTest::newRow("action without its end") << QByteArray("tavrel-quitter") << true;
        QTest::newRow("action's name alone") << QByteArray("quitter\n") << false;
        QTest::newRow("option as typed") << QByteArray("--quitter\n") << false;
        QTest::newRow("action, other case") << QByteArray("tavrel-Quitter\n") << false;
        QTest::newRow("half of two actions") << QByteArray("tavrel-ligne-") << true;
        QTest::newRow("action, NUL before its end")
            << QByteArray("tavrel-quitter\0\n", 16) << false;
    }
    void onlyTheCommandIsTaken()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, silentAfter);
        SingleInstance running(folder(), QStringLiteral("copy"));
        QCOMPARE(running.claim(), SingleInstance::Claim::Running);
        QSignalSpy shown(&running, &SingleInstance::showRequested);
        QSignalSpy asked(&running, &SingleInstance::requested);
        const int fd = connectTo(running.socketPath());
        QVERIFY(fd >= 0);
        if (!sent.isEmpty()) ::send(fd, sent.constData(), std::size_t(sent.size()), MSG_DONTWAIT);
        if (!silentAfter) ::shutdown(fd, SHUT_WR);
        // Meanwhile a real start is served at once.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(SingleInstance::sendShow(running.socketPath(), 500));
        QVERIFY(shown.wait(1000));
        QVERIFY(clock.elapsed() < 1000);
        // The stray client is dropped, a silent one after a while, and asked for nothing.
        QVERIFY(closedByPeer(fd, silentAfter ? SingleInstance::kClientPatienceMs + 1500 : 1000));
        ::close(fd);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().value<SingleInstance::Request>(),
                 SingleInstance::Request::Show);
    }

    // Each action a later start hands over reaches the running copy as itself, alone; the
    // show command alone also says so as it always has. With no copy running, an action that
    // starts none leaves the lock free and listens for nothing.
    void eachRequestIsHandedOver_data()
    {
        QTest::addColumn<int>("request");
        const QMetaEnum requests = QMetaEnum::fromType<SingleInstance::Request>();
        QCOMPARE(requests.keyCount(), SingleInstance::kRequests);
        for (int r = 0; r < SingleInstance::kRequests; ++r)
            QTest::newRow(requests.valueToKey(r)) << r;
    }
    void eachRequestIsHandedOver()
    {
        QFETCH(int, request);
        const auto r = SingleInstance::Request(request);
        {
            SingleInstance alone(folder(), QStringLiteral("copy"));
            QCOMPARE(alone.claim(r, false), SingleInstance::Claim::NoneRunning);
            QVERIFY(!QFile::exists(alone.socketPath()));
        }
        SingleInstance running(folder(), QStringLiteral("copy"));
        QCOMPARE(running.claim(), SingleInstance::Claim::Running);
        QSignalSpy asked(&running, &SingleInstance::requested);
        QSignalSpy shown(&running, &SingleInstance::showRequested);
        SingleInstance later(folder(), QStringLiteral("copy"));
        QCOMPARE(later.claim(r, false), SingleInstance::Claim::OtherShown);
        QVERIFY(asked.wait(1000));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().value<SingleInstance::Request>(), r);
        QCOMPARE(shown.count(), r == SingleInstance::Request::Show ? 1 : 0);
    }

    void manySilentClientsBlockNothing()
    {
        SingleInstance running(folder(), QStringLiteral("copy"));
        QCOMPARE(running.claim(), SingleInstance::Claim::Running);
        QSignalSpy shown(&running, &SingleInstance::showRequested);
        QList<int> silent;
        for (int i = 0; i < 4 * SingleInstance::kMaxClients; ++i) {
            const int fd = connectTo(running.socketPath());
            if (fd >= 0) silent << fd;
            QCoreApplication::processEvents();
        }
        QVERIFY(silent.size() >= 3 * SingleInstance::kMaxClients);
        QVERIFY(SingleInstance::sendShow(running.socketPath(), 500));
        QVERIFY(shown.wait(1000));
        // The oldest were dropped to make room.
        QVERIFY(closedByPeer(silent.first(), 100));
        for (int fd : silent)
            ::close(fd);
    }

    // What a copy killed outright leaves: its lock and its socket.
    void deadCopyNeverPreventsAStart()
    {
        const QString name = QStringLiteral("copy");
        SingleInstance paths(folder(), name);
        {
            // A socket file that nobody listens on.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(paths.socketPath());
            std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        }
        {
            // A lock in the form QLockFile writes, of a process that has ended.
            QProcess gone;
            gone.start(QStringLiteral("true"), {});
            QVERIFY(gone.waitForStarted());
            const qint64 pid = gone.processId();
            QVERIFY(gone.waitForFinished());
            QLockFile lock(paths.lockPath());
            QVERIFY(lock.tryLock(0));
            QFile f(paths.lockPath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray contents = f.readAll();
            f.close();
            lock.unlock();
            contents = QByteArray::number(pid) + contents.mid(contents.indexOf('\n'));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        QVERIFY(QFile::exists(paths.socketPath()));
        QElapsedTimer clock;
        clock.start();
        SingleInstance next(folder(), name);
        QCOMPARE(next.claim(), SingleInstance::Claim::Running);
        QVERIFY(clock.elapsed() < 1000);
        QSignalSpy shown(&next, &SingleInstance::showRequested);
        QVERIFY(SingleInstance::sendShow(next.socketPath(), 500));
        QVERIFY(shown.wait(1000));
    }

    // A lock file naming a live process of the program's name, which holds no lock on it (its
    // number was taken by another process since): taken over at once. A copy that really holds
    // the lock, though not answering, is not.
    void lockOfALiveProcessThatHoldsNothing_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("named only") << false;
        QTest::newRow("held") << true;
    }
    void lockOfALiveProcessThatHoldsNothing()
    {
        QFETCH(bool, held);
        const QString name = QStringLiteral("copy");
        SingleInstance paths(folder(), name);
        QLockFile holder(paths.lockPath());
        QVERIFY(holder.tryLock(0));
        if (!held) {
            // The same contents, this live process's number and name, without the lock.
            QFile f(paths.lockPath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray contents = f.readAll();
            f.close();
            holder.unlock();
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contents);
        }
        QElapsedTimer clock;
        clock.start();
        SingleInstance next(folder(), name);
        if (held) {
            QCOMPARE(next.claim(), SingleInstance::Claim::Unsettled);
            return;
        }
        QCOMPARE(next.claim(), SingleInstance::Claim::Running);
        QVERIFY2(clock.elapsed() < 1000, QByteArray::number(clock.elapsed()).constData());
        SingleInstance later(folder(), name);
        QSignalSpy shown(&next, &SingleInstance::showRequested);
        QCOMPARE(later.claim(), SingleInstance::Claim::OtherShown);
        QVERIFY(shown.wait(1000));
    }

    void unusableFolderStillRuns()
    {
        SingleInstance nowhere(QString(), QStringLiteral("copy"));
        QCOMPARE(nowhere.claim(), SingleInstance::Claim::Unsettled);
        SingleInstance tooLong(folder() + u'/' + QString(120, u'x'), QStringLiteral("copy"));
        QCOMPARE(tooLong.claim(), SingleInstance::Claim::Unsettled);
    }

    void keyedOnUserAndDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("expected"); // after "tavrel-<uid>-"
        QTest::newRow("X") << ":0"
                           << ""
                           << "_0";
        QTest::newRow("other X") << ":1.0"
                                 << ""
                                 << "_1.0";
        QTest::newRow("Wayland with XWayland") << ":0"
                                               << "wayland-0"
                                               << "_0-wayland-0";
        QTest::newRow("Wayland alone") << ""
                                       << "wayland-1"
                                       << "-wayland-1";
        QTest::newRow("path separators") << "../../x/:3"
                                         << ""
                                         << ".._.._x__3";
    }
    void keyedOnUserAndDisplay()
    {
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(QString, expected);
        const QByteArray oldDisplay = qgetenv("DISPLAY"), oldWayland = qgetenv("WAYLAND_DISPLAY");
        qputenv("DISPLAY", display.toLocal8Bit());
        qputenv("WAYLAND_DISPLAY", wayland.toLocal8Bit());
        const QString name = SingleInstance::defaultName();
        qputenv("DISPLAY", oldDisplay);
        qputenv("WAYLAND_DISPLAY", oldWayland);
        QCOMPARE(name, QStringLiteral("tavrel-%1-").arg(::geteuid()) + expected);
    }

    // The user's runtime folder when it is private to the user, else a private folder named
    // after the uid in the temporary folder.
    void folderIsPrivate_data()
    {
        QTest::addColumn<QString>("runtime"); // "" unset; "open" a folder that others may enter
        QTest::addColumn<bool>("usesRuntime");
        QTest::newRow("runtime folder") << "private" << true;
        QTest::newRow("no runtime folder") << "" << false;
        QTest::newRow("runtime folder open to others") << "open" << false;
    }
    void folderIsPrivate()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, usesRuntime);
        const QString given = folder() + u'/' + runtime;
        if (!runtime.isEmpty()) {
            QVERIFY(QDir().mkpath(given));
            QVERIFY(::chmod(QFile::encodeName(given).constData(),
                            runtime == u"open" ? 0755 : 0700) == 0);
        }
        const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR"), oldTemp = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", runtime.isEmpty() ? QByteArray() : given.toLocal8Bit());
        qputenv("TMPDIR", folder().toLocal8Bit());
        const QString chosen = SingleInstance::defaultFolder();
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
        qputenv("TMPDIR", oldTemp);
        QCOMPARE(chosen,
                 usesRuntime ? given : folder() + QStringLiteral("/tavrel-%1").arg(::geteuid()));
        QCOMPARE(permissions(chosen), mode_t(0700));
    }
};

TAVREL_TEST_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
