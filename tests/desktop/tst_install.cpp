// The installed tree: where each piece lands, that the menu entry, the software centres'
// record and the manual pages are valid, that the installed program finds its help page and
// its version; and the Debian packages themselves, as lintian and dpkg see them.
#include "app/application.h"
#include "info/aboutbox.h"
#include "info/announcement.h"
#include "info/cannedserver.h"
#include "info/quenorinfo.h"
#include "testmain.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace
{
const QString kAppId = QStringLiteral("example.quenor.tavrel");

// The groups of a desktop entry, each as its keys and values.
QHash<QString, QHash<QString, QString>> readDesktopEntry(const QString& path)
{
    QHash<QString, QHash<QString, QString>> groups;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return groups;
    QString group;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            groups[group];
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) groups[group].insert(line.left(eq), line.mid(eq + 1));
    }
    return groups;
}

// Sets XDG_CONFIG_DIRS for as long as it lives, the test's own folders coming back after.
class ConfigDirs
{
public:
    explicit ConfigDirs(const QStringList& dirs) : m_saved(qgetenv("XDG_CONFIG_DIRS"))
    {
        qputenv("XDG_CONFIG_DIRS", dirs.join(u':').toLocal8Bit());
    }
    ~ConfigDirs() { qputenv("XDG_CONFIG_DIRS", m_saved); }
    ConfigDirs(const ConfigDirs&) = delete;
    ConfigDirs& operator=(const ConfigDirs&) = delete;

private:
    QByteArray m_saved;
};

class PluginDir
{
public:
    explicit PluginDir(const QString& dir) : m_saved(qgetenv("TAVREL_PLUGIN_DIR"))
    {
        qputenv("TAVREL_PLUGIN_DIR", dir.toLocal8Bit());
    }
    ~PluginDir() { qputenv("TAVREL_PLUGIN_DIR", m_saved); }
    PluginDir(const PluginDir&) = delete;
    PluginDir& operator=(const PluginDir&) = delete;

private:
    QByteArray m_saved;
};
} // namespace

class TestInstall : public QObject
{
    Q_OBJECT
    QTemporaryDir m_prefix;
    QString m_version;

    static bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr,
                    int* exitCode = nullptr)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForStarted() || !p.waitForFinished(240000)) return false;
        if (out) *out = p.readAll();
        if (exitCode) *exitCode = p.exitCode();
        return p.exitStatus() == QProcess::NormalExit && (exitCode || p.exitCode() == 0);
    }
    QString installed(const QString& rel) const { return m_prefix.path() + u'/' + rel; }
    static QString binaryDir() { return qEnvironmentVariable("TAVREL_BINARY_DIR"); }

    // Every file under `root`, as paths relative to it.
    static QStringList filesUnder(const QString& root)
    {
        QStringList files;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << QDir(root).relativeFilePath(it.next());
        files.sort();
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        // The version the packages are built with, as the build tree gave it to CPack.
        QFile config(binaryDir() + QStringLiteral("/CPackConfig.cmake"));
        QVERIFY(config.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch version =
            QRegularExpression(QStringLiteral("set\\(CPACK_PACKAGE_VERSION \"([^\"]+)\"\\)"))
                .match(QString::fromUtf8(config.readAll()));
        QVERIFY(version.hasMatch());
        m_version = version.captured(1);
        QByteArray out;
        QVERIFY2(run(QStringLiteral("cmake"),
                     {"--install", binaryDir(), "--prefix", m_prefix.path()}, &out),
                 out.constData());
    }

    void layout()
    {
        QVERIFY(QFileInfo(installed("bin/tavrel")).isExecutable());
        QVERIFY(QFileInfo::exists(installed("share/tavrel/html/explication.htm")));
        QVERIFY(QFileInfo::exists(installed("share/tavrel/html/explication_en.htm")));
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
        // The menu entry is known by its reverse-DNS id only.
        QVERIFY(!QFileInfo::exists(installed("share/applications/tavrel.desktop")));
        QVERIFY(QFileInfo::exists(installed("share/applications/" + kAppId + ".desktop")));
        QVERIFY(QFileInfo::exists(installed("share/metainfo/" + kAppId + ".metainfo.xml")));
        for (const char* doc : {"copyright", "changelog.gz"}) {
            QVERIFY(QFileInfo::exists(installed("share/doc/tavrel/") + QLatin1String(doc)));
            QVERIFY(QFileInfo::exists(installed("share/doc/tavrel-annonce/") + QLatin1String(doc)));
        }
        QVERIFY(QFileInfo::exists(installed("etc/xdg/Quenor/Tavrel.conf")));
    }

    void desktopEntry()
    {
        const QString entry = installed("share/applications/" + kAppId + ".desktop");
        QByteArray out;
        QVERIFY2(run(QStringLiteral("desktop-file-validate"), {entry}, &out), out.constData());
        QVERIFY2(out.trimmed().isEmpty(), out.constData()); // not even a hint
        const auto groups = readDesktopEntry(entry);
        const QHash<QString, QString> v = groups.value(QStringLiteral("Desktop Entry"));
        QCOMPARE(v.value("Exec"), QStringLiteral("tavrel"));
        QCOMPARE(v.value("Icon"), QStringLiteral("tavrel"));
        QCOMPARE(v.value("Categories"), QStringLiteral("Education;"));
        QCOMPARE(v.value("Name[fr]"), QStringLiteral("Tavrel"));
        QVERIFY(v.value("Comment[fr]").contains(QStringLiteral("pos\u00E9")));
        QCOMPARE(v.value("Actions"), QStringLiteral("basculer;mode-suivant;reglages;"));
    }

    // Each action of the menu entry runs the command that drives the running copy, named in
    // French (the language of every locale but English) and in English.
    void desktopActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::newRow("basculer") << "basculer"
                                  << "tavrel --basculer"
                                  << "Afficher / masquer"
                                  << "Show / hide";
        QTest::newRow("mode-suivant") << "mode-suivant"
                                      << "tavrel --mode-suivant"
                                      << "Mode suivant"
                                      << "Next mode";
        QTest::newRow("reglages") << "reglages"
                                  << "tavrel --reglages"
                                  << "R\u00E9glages"
                                  << "Settings";
    }
    void desktopActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, exec);
        QFETCH(QString, french);
        QFETCH(QString, english);
        const auto groups =
            readDesktopEntry(installed("share/applications/" + kAppId + ".desktop"));
        const QString group = QStringLiteral("Desktop Action ") + action;
        QVERIFY2(groups.contains(group), qPrintable(group));
        QCOMPARE(groups[group].value("Exec"), exec);
        QCOMPARE(groups[group].value("Name"), french);
        QCOMPARE(groups[group].value("Name[en]"), english);
    }

    // The software centres' record: valid even for the pedantic validator (checked without the
    // network: the screenshots' addresses for their form only), the menu entry's id, French
    // beside English, and screenshots that are the pictures of docs/.
    void metainfo()
    {
        const QString path = installed("share/metainfo/" + kAppId + ".metainfo.xml");
        QByteArray out;
        QVERIFY2(
            run(QStringLiteral("appstreamcli"), {"validate", "--pedantic", "--no-net", path}, &out),
            out.constData());
        // The one remark left: the maker's domain is under a top-level domain the validator
        // does not know.
        for (const QByteArray& line : out.split('\n')) {
            if (line.isEmpty() || line.contains("Validation was successful")) continue;
            QVERIFY2(line.startsWith("I: ") && line.contains("cid-maybe-not-rdns"),
                     line.constData());
        }

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        QString id, launchable, release, category;
        QStringList summaries, descriptions, images;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            const QStringView name = xml.name();
            const QString lang = xml.attributes().value(QStringLiteral("xml:lang")).toString();
            if (name == u"id") {
                id = xml.readElementText();
            } else if (name == u"launchable") {
                launchable = xml.readElementText();
            } else if (name == u"category") {
                category = xml.readElementText();
            } else if (name == u"summary") {
                summaries << (lang.isEmpty() ? QStringLiteral("C") : lang);
            } else if (name == u"p" && descriptions.size() < 2) {
                descriptions << (lang.isEmpty() ? QStringLiteral("C") : lang);
            } else if (name == u"image") {
                images << xml.readElementText();
            } else if (name == u"release") {
                release = xml.attributes().value(QStringLiteral("version")).toString();
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(id, kAppId);
        QCOMPARE(launchable, kAppId + QStringLiteral(".desktop"));
        QCOMPARE(category, QStringLiteral("Education"));
        QCOMPARE(summaries, (QStringList{"C", "fr"}));
        QCOMPARE(descriptions, (QStringList{"C", "fr"}));
        QCOMPARE(release, m_version);
        QCOMPARE(images.size(), 3);
        for (const QString& image : std::as_const(images)) {
            QVERIFY2(image.startsWith(QStringLiteral("https://www.quenor.example/tavrel/docs/")),
                     qPrintable(image));
            const QString picture = qEnvironmentVariable("TAVREL_SOURCE_DIR") +
                                    QStringLiteral("/docs/") + QUrl(image).fileName();
            QVERIFY2(QImageReader(picture).canRead(), qPrintable(picture));
        }
    }

    // Both manual pages, as man reads them: no formatter warning, every option described.
    void manPages_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("en") << "share/man/man1/tavrel.1.gz";
        QTest::newRow("fr") << "share/man/fr/man1/tavrel.1.gz";
    }
    void manPages()
    {
        QFETCH(QString, page);
        if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
            QSKIP("man (man-db) is not installed");
        QProcess man;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        man.setProcessEnvironment(env);
        man.start(QStringLiteral("man"), {"--warnings", "-E", "UTF-8", "-l", installed(page)});
        QVERIFY(man.waitForFinished(60000));
        const QByteArray warnings = man.readAllStandardError();
        QVERIFY2(warnings.isEmpty(), warnings.constData());
        QCOMPARE(man.exitCode(), 0);
        const QString rendered = QString::fromUtf8(man.readAllStandardOutput());
        QVERIFY(rendered.contains(QStringLiteral("tavrel")));
        // The OPTIONS section (so named in both languages), up to the next heading.
        const QRegularExpressionMatch section =
            QRegularExpression(QStringLiteral("\\nOPTIONS\\n(.*?)\\n\\S"),
                               QRegularExpression::DotMatchesEverythingOption)
                .match(rendered);
        QVERIFY(section.hasMatch());
        const QString text = section.captured(1);
        for (const char* option :
             {"--help", "--version", "--basculer", "--afficher", "--masquer", "--mode-suivant",
              "--ligne-suivante", "--ligne-precedente", "--colonne-suivante",
              "--colonne-precedente", "--reglages", "--quitter"}) {
            // Each is a tag of its own, its description beside it or below it.
            const QRegularExpression line(QStringLiteral("(^|\\n) +") +
                                          QRegularExpression::escape(QLatin1String(option)) +
                                          QStringLiteral("( +| *\\n +)\\S"));
            QVERIFY2(text.contains(line), option);
        }
    }

    // The machine-wide file the package installs tells the about box the version, and names
    // the service.
    void machineFile()
    {
        const ConfigDirs dirs({installed("etc/xdg")});
        QCOMPARE(installedVersionText(), std::optional<QString>(m_version));
        QCOMPARE(makerWebAddress(), QStringLiteral("https://www.quenor.example"));
        AboutBox box;
        QCOMPARE(box.versionLabel()->text(), QStringLiteral("Version : ") + m_version);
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

    // The packages as built by CPack from this build tree: what each holds, what they ask of
    // the system, what lintian says; then the program's package alone, laid out as dpkg would.
    void debianPackages()
    {
        for (const char* tool : {"cpack", "dpkg-deb", "lintian"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        QTemporaryDir out;
        QVERIFY(out.isValid());
        QByteArray log;
        QVERIFY2(
            run(QStringLiteral("cpack"),
                {"--config", binaryDir() + QStringLiteral("/CPackConfig.cmake"), "-B", out.path()},
                &log),
            log.constData());
        const QString main = out.filePath(QStringLiteral("tavrel_%1_amd64.deb").arg(m_version));
        const QString annonce =
            out.filePath(QStringLiteral("tavrel-annonce_%1_amd64.deb").arg(m_version));
        QVERIFY2(QFileInfo::exists(main), log.constData());
        QVERIFY2(QFileInfo::exists(annonce), log.constData());

        const auto field = [](const QString& deb, const char* name) {
            QByteArray value;
            run(QStringLiteral("dpkg-deb"), {"--field", deb, QLatin1String(name)}, &value);
            return QString::fromUtf8(value).trimmed();
        };
        QVERIFY(field(main, "Recommends").split(QStringLiteral(", ")).contains("tavrel-annonce"));
        QCOMPARE(field(annonce, "Depends").split(QStringLiteral(", ")).first(),
                 QStringLiteral("tavrel (= %1)").arg(m_version));
        // The web engine comes only with the pop-up.
        QVERIFY2(!field(main, "Depends").contains(QStringLiteral("webengine")),
                 qPrintable(field(main, "Depends")));
        QVERIFY2(field(annonce, "Depends").contains(QStringLiteral("libqt6webenginewidgets")),
                 qPrintable(field(annonce, "Depends")));
        // The synopsis and every line of the long description within what policy allows.
        QByteArray control;
        QVERIFY(run(QStringLiteral("dpkg-deb"), {"--field", main, "Description"}, &control));
        for (const QByteArray& line : control.split('\n'))
            QVERIFY2(line.size() < 80, line.constData());

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString mainRoot = root.filePath(QStringLiteral("tavrel"));
        const QString annonceRoot = root.filePath(QStringLiteral("annonce"));
        QVERIFY(run(QStringLiteral("dpkg-deb"), {"-x", main, mainRoot}));
        QVERIFY(run(QStringLiteral("dpkg-deb"), {"-x", annonce, annonceRoot}));
        QCOMPARE(filesUnder(annonceRoot), (QStringList{"usr/lib/tavrel/tavrelpopup.so",
                                                       "usr/share/doc/tavrel-annonce/changelog.gz",
                                                       "usr/share/doc/tavrel-annonce/copyright"}));
        const QStringList mainFiles = filesUnder(mainRoot);
        for (const char* file :
             {"etc/xdg/Quenor/Tavrel.conf", "usr/bin/tavrel", "usr/lib/tavrel/tavrelnet.so",
              "usr/share/man/man1/tavrel.1.gz", "usr/share/man/fr/man1/tavrel.1.gz",
              "usr/share/doc/tavrel/copyright", "usr/share/doc/tavrel/changelog.gz"})
            QVERIFY2(mainFiles.contains(QLatin1String(file)), file);
        QVERIFY(!mainFiles.contains(QStringLiteral("usr/lib/tavrel/tavrelpopup.so")));

        // The machine-wide file is a conffile, and no maintainer script runs ldconfig.
        const QString controlDir = root.filePath(QStringLiteral("control"));
        QVERIFY(run(QStringLiteral("dpkg-deb"), {"--control", main, controlDir}));
        QFile conffiles(controlDir + QStringLiteral("/conffiles"));
        QVERIFY(conffiles.open(QIODevice::ReadOnly));
        QCOMPARE(conffiles.readAll(), QByteArray("/etc/xdg/Quenor/Tavrel.conf\n"));
        for (const char* script : {"postinst", "postrm", "preinst", "prerm", "triggers"}) {
            QFile f(controlDir + u'/' + QLatin1String(script));
            if (f.open(QIODevice::ReadOnly)) QVERIFY2(!f.readAll().contains("ldconfig"), script);
        }

        // Stripped, no error, no warning; informational remarks are not asked to be fixed.
        int status = -1;
        QVERIFY(run(QStringLiteral("lintian"),
                    {"--fail-on", "error,warning", "--no-tag-display-limit", main, annonce}, &log,
                    &status));
        QVERIFY2(status == 0, log.constData());
        for (const QByteArray& line : log.split('\n'))
            QVERIFY2(!line.startsWith("E: ") && !line.startsWith("W: "), line.constData());

        // The program's package alone: the about box tells its version, the announcement check
        // runs with its web client, and with no pop-up module nothing is shown.
        CannedServer server;
        QVERIFY(server.start());
        server.respond = [](const QByteArray&) {
            return HttpResponse(200, "http://127.0.0.1/news/7\n7\n");
        };
        QTemporaryDir service; // the service on loopback, ahead of the package's own address
        QVERIFY(service.isValid());
        {
            QSettings s(service.filePath(QStringLiteral("Quenor/Tavrel.conf")),
                        QSettings::IniFormat);
            s.setValue(QStringLiteral("Service"), QString::fromLatin1(server.base()));
        }
        const ConfigDirs dirs({service.path(), mainRoot + QStringLiteral("/etc/xdg")});
        const PluginDir plugins(mainRoot + QStringLiteral("/usr/lib/tavrel"));
        AboutBox box;
        QCOMPARE(box.versionLabel()->text(), QStringLiteral("Version : ") + m_version);
        AnnouncementPopup popup;
        QVERIFY(checkAnnouncement(popup));
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(popup.pageAddress(), QStringLiteral("http://127.0.0.1/news/7\n"));
        QCOMPARE(popup.exec(), 0);
    }
};

TAVREL_TEST_MAIN(TestInstall)
#include "tst_install.moc"
