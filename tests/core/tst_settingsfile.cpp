// Settings files that are no regular files, or too large to be real ones: the user's profile,
// the machine-wide file and the announcement number read as absent without blocking or
// reading without bound, and nothing is ever written through them; a regular profile is
// replaced in one piece.
#include "core/profile.h"
#include "info/announcement.h"
#include "testmain.h"

#include <QSettings>
#include <QTemporaryDir>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// What one file system entry is, well enough to see that nothing replaced or changed it.
QString identity(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("none");
    return QStringLiteral("mode %1 inode %2 size %3 time %4.%5")
        .arg(st.st_mode, 0, 8)
        .arg(st.st_ino)
        .arg(st.st_size)
        .arg(st.st_mtim.tv_sec)
        .arg(st.st_mtim.tv_nsec);
}

// Puts a thing of `kind` at `path`; the socket's descriptor goes to `fd`.
bool make(const QString& kind, const QString& path, int& fd)
{
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo") return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == u"zero") return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == u"dangling") return QFile::link(path + QStringLiteral(".nowhere"), path);
    if (kind == u"folder") return QDir().mkpath(path);
    if (kind == u"socket") {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (std::size_t(name.size()) >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    if (kind == u"large") {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        const QByteArray text = "[Parametres]\nBordureEpaisseur=9\n";
        f.write(text);
        return f.resize(SettingsFile::kMaxSettingsFileBytes + 1);
    }
    return false;
}
} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT
    int m_fd = -1;

private slots:
    void cleanup()
    {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        QDir(tavrel_test::sandbox->config).removeRecursively();
        QDir(tavrel_test::sandbox->system).removeRecursively();
        QDir().mkpath(tavrel_test::sandbox->config);
        QDir().mkpath(tavrel_test::sandbox->system);
    }

    void special_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to /dev/zero") << "zero";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("folder") << "folder";
        QTest::newRow("socket") << "socket";
        QTest::newRow("over 1 MiB") << "large";
    }

    void special()
    {
        QFETCH(QString, kind);
        const QString path = userSettingsPath(QStringLiteral("Quenor"), QStringLiteral("tst"));
        QVERIFY(make(kind, path, m_fd));
        const QString before = identity(path);

        const SettingsFile file = readSettingsFile(path);
        QCOMPARE(int(file.state), int(SettingsFile::State::Unusable));
        QVERIFY(file.bytes.isEmpty());

        Profile profile(QStringLiteral("Quenor"), QStringLiteral("tst"));
        QCOMPARE(
            profile.readInt(QStringLiteral("Parametres"), QStringLiteral("BordureEpaisseur"), 5),
            5);
        QVERIFY(
            !profile.writeInt(QStringLiteral("Parametres"), QStringLiteral("BordureEpaisseur"), 7));
        QVERIFY(!profile.sync());
        QCOMPARE(identity(path), before);

        // The announcement number's file and the machine-wide file alike.
        const QString announcement =
            userSettingsPath(QStringLiteral("Quenor"), QStringLiteral("Tavrel"));
        int otherFd = -1;
        QVERIFY(make(kind, announcement, otherFd));
        const QString announcementBefore = identity(announcement);
        QCOMPARE(readLastAnnouncement(), QStringLiteral("0"));
        storeLastAnnouncement(12);
        QCOMPARE(identity(announcement), announcementBefore);
        if (otherFd >= 0) ::close(otherFd);

        const QString machine =
            tavrel_test::sandbox->system + QStringLiteral("/Quenor/Tavrel.conf");
        QVERIFY(make(kind, machine, otherFd));
        // Found in the organisation's file further on, as QSettings would find it.
        {
            QSettings org(tavrel_test::sandbox->system + QStringLiteral("/Quenor.conf"),
                          QSettings::IniFormat);
            org.setValue(QStringLiteral("Version"), QStringLiteral("2.0"));
        }
        QCOMPARE(readMachineValue(QStringLiteral("Quenor"), QStringLiteral("Tavrel"),
                                  QStringLiteral("Version"))
                     .toString(),
                 QStringLiteral("2.0"));
        if (otherFd >= 0) ::close(otherFd);
    }

    // The path and the lookup are those of QSettings, for the user's file as for the
    // machine-wide ones.
    void sameFilesAsQSettings()
    {
        {
            QSettings user(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenor"),
                           QStringLiteral("tst"));
            QCOMPARE(user.fileName(),
                     userSettingsPath(QStringLiteral("Quenor"), QStringLiteral("tst")));
            QSettings machine(QSettings::NativeFormat, QSettings::SystemScope,
                              QStringLiteral("Quenor"), QStringLiteral("Tavrel"));
            machine.setValue(QStringLiteral("Service"), QStringLiteral("http://127.0.0.1:1"));
        }
        QCOMPARE(readMachineValue(QStringLiteral("Quenor"), QStringLiteral("Tavrel"),
                                  QStringLiteral("Service"))
                     .toString(),
                 QStringLiteral("http://127.0.0.1:1"));
        QVERIFY(!readMachineValue(QStringLiteral("Quenor"), QStringLiteral("Tavrel"),
                                  QStringLiteral("Absent"))
                     .isValid());
    }

    // What is written waits for sync(), which replaces the file in one piece, keeps what
    // others wrote meanwhile and leaves no scratch file behind.
    void oneWriteAtSync()
    {
        const QString path = userSettingsPath(QStringLiteral("Quenor"), QStringLiteral("tst"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[Parametres]\nCacheX=30\nFondCouleur=4294967295\n[Window]\nleft=1\n");
        }
        Profile profile(QStringLiteral("Quenor"), QStringLiteral("tst"));
        QCOMPARE(profile.readInt(QStringLiteral("Parametres"), QStringLiteral("CacheX"), 0), 30);
        QCOMPARE(profile.readWord(QStringLiteral("Parametres"), QStringLiteral("FondCouleur"), 0),
                 0xFFFFFFFFu);
        const QString before = identity(path);
        QVERIFY(profile.writeInt(QStringLiteral("Parametres"), QStringLiteral("CacheX"), 120));
        QVERIFY(profile.writeInt(QStringLiteral("Window"), QStringLiteral("left"), 260));
        QVERIFY(profile.writeWord(QStringLiteral("Parametres"), QStringLiteral("FondCouleur"),
                                  0xFFFFFFFFu));
        QCOMPARE(identity(path), before); // nothing written yet
        {
            QSettings other(path, QSettings::IniFormat);
            other.setValue(QStringLiteral("Autre/cle"), 3); // another writer meanwhile
        }
        QVERIFY(profile.sync());
        QSettings s(path, QSettings::IniFormat);
        QCOMPARE(s.value(QStringLiteral("Parametres/CacheX")).toInt(), 120);
        QCOMPARE(s.value(QStringLiteral("Window/left")).toInt(), 260);
        QCOMPARE(s.value(QStringLiteral("Autre/cle")).toInt(), 3);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("FondCouleur=4294967295\n")); // kept as written
        QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("tst.conf")});
        // Nothing pending: nothing written.
        const QString after = identity(path);
        QVERIFY(profile.sync());
        QCOMPARE(identity(path), after);
    }
};

TAVREL_TEST_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
