// The installed tree: where each piece lands, that the menu entry is valid, and that the
// installed program finds its help page.
#include "app/application.h"
#include "testmain.h"

#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

class TestInstall : public QObject
{
    Q_OBJECT
    QTemporaryDir m_prefix;

    static bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForStarted() || !p.waitForFinished(120000)) return false;
        if (out) *out = p.readAll();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString installed(const QString& rel) const { return m_prefix.path() + u'/' + rel; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        QByteArray out;
        QVERIFY2(run(QStringLiteral("cmake"),
                     {"--install", qEnvironmentVariable("TAVREL_BINARY_DIR"), "--prefix",
                      m_prefix.path()},
                     &out),
                 out.constData());
    }

    void layout()
    {
        QVERIFY(QFileInfo(installed("bin/tavrel")).isExecutable());
        QVERIFY(QFileInfo::exists(installed("share/tavrel/html/explication.htm")));
        // The modules loaded only when needed: the announcement's web client and pop-up.
        QVERIFY(QFileInfo::exists(installed("lib/tavrel/tavrelnet.so")));
        QVERIFY(QFileInfo::exists(installed("lib/tavrel/tavrelpopup.so")));
        // Nothing but programs in bin/.
        QCOMPARE(QDir(installed("bin")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"tavrel"});
        for (int size : {16, 24, 32, 48, 256}) {
            QImageReader icon(
                installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/tavrel.png").arg(size)));
            QCOMPARE(icon.size(), QSize(size, size));
        }
    }

    void desktopEntry()
    {
        const QString entry = installed("share/applications/tavrel.desktop");
        QByteArray out;
        QVERIFY2(run(QStringLiteral("desktop-file-validate"), {entry}, &out), out.constData());
        QVERIFY2(out.trimmed().isEmpty(), out.constData()); // not even a hint
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QHash<QString, QString> v;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0) v.insert(line.left(eq), line.mid(eq + 1));
        }
        QCOMPARE(v.value("Exec"), QStringLiteral("tavrel"));
        QCOMPARE(v.value("Icon"), QStringLiteral("tavrel"));
        QCOMPARE(v.value("Categories"), QStringLiteral("Education;"));
        QCOMPARE(v.value("Name[fr]"), QStringLiteral("Tavrel"));
        QVERIFY(v.value("Comment[fr]").contains(QStringLiteral("pos\u00E9")));
    }

    // The installed program, from bin/, opens the page in the data folder.
    void helpFoundWhenInstalled()
    {
        Application app;
        app.setProgramDir(installed("bin"));
        QCOMPARE(app.helpPath(), QDir::cleanPath(installed("share/tavrel/html/explication.htm")));
        // Beside the executable, as in the build tree, the page there wins.
        QVERIFY(QDir().mkpath(installed("bin/html")));
        QVERIFY(QFile::copy(installed("share/tavrel/html/explication.htm"),
                            installed("bin/html/explication.htm")));
        QCOMPARE(app.helpPath(), installed("bin/html/explication.htm"));
        QVERIFY(QDir(installed("bin/html")).removeRecursively());
    }
};

TAVREL_TEST_MAIN(TestInstall)
#include "tst_install.moc"
