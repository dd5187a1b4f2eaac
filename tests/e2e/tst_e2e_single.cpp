// One running copy and the notification-area icon on a real X server: a later start shows the
// running copy and ends, a copy killed outright leaves nothing in the way, the icon's menu
// hides, shows and quits the window under a stand-alone tray, and the command line's actions
// reach the running copy and do what their shortcuts and the menu's entries do.
#include "e2e.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>

using namespace e2e;

namespace
{
const QRect kWindow(200, 150, 500, 450);
const QString kTitle = QStringLiteral("^Tavrel Quenor");
} // namespace

class TestE2ESingle : public QObject, public OverlaySuite
{
    Q_OBJECT
    QString m_clicks;

    void launch(App& app) { QVERIFY2(startWindow(app), "the overlay window did not appear"); }
    // The mask at its place: blue right of the opening, the opening showing what lies below.
    bool waitForMask() const
    {
        return waitFor([&] {
            const QImage img = m_x.screenshot();
            return !img.isNull() && img.pixel(panel(300, 100)) == kMaskBlue &&
                   img.pixel(panel(100, 80)) == kUnderneath;
        });
    }
    qulonglong activeWindow() const
    {
        QByteArray out;
        m_x.xdotool({"getactivewindow"}, &out);
        return out.trimmed().toULongLong();
    }
    bool mapped(qulonglong id) const
    {
        QByteArray out;
        return m_x.run(QStringLiteral("xwininfo"), {"-id", QString::number(id)}, &out) &&
               out.contains("IsViewable");
    }
    // The program's visible windows other than the overlay: its tray icon, its menu.
    QList<qulonglong> otherWindows() const
    {
        QByteArray out;
        m_x.xdotool({"search", "--onlyvisible", "--class", "^tavrel$"}, &out);
        QList<qulonglong> ids;
        for (const QByteArray& line : out.split('\n'))
            if (const qulonglong id = line.trimmed().toULongLong(); id && id != m_win) ids << id;
        return ids;
    }
    // Opens the icon's menu with a right click and picks an entry with the keys.
    bool pickFromMenu(qulonglong icon, const QString& keys) const
    {
        const QRect box = m_x.geometry(icon);
        if (box.isEmpty()) return false;
        const int before = int(otherWindows().size());
        // Onto the icon by a real motion: a press where the pointer already was, once the
        // window has hidden, opened nothing.
        m_x.moveMouse(box.center() - QPoint(3, 3));
        m_x.moveMouse(box.center());
        pause(200);
        m_x.xdotool({"click", "3"});
        if (!waitFor([&] { return otherWindows().size() > before; }, 5000)) return false;
        m_x.key(keys);
        return waitFor([&] { return otherWindows().size() <= before; }, 5000);
    }

    // What the overlay shows: whether it is mapped, the axes' list drawn, the opening's frame
    // (its bounding box in the panel), and the window's rectangle as the screen shows it.
    struct Look {
        bool mapped = false;
        bool axes = false;
        QRect opening;
        QImage picture;
        bool operator==(const Look& o) const
        {
            return mapped == o.mapped && axes == o.axes && opening == o.opening &&
                   picture == o.picture;
        }
    };
    Look look() const
    {
        Look l;
        l.mapped = mapped(m_win);
        const QImage img = m_x.screenshot();
        if (img.isNull()) return l;
        l.axes = drawnIn(img, axisList());
        const QRect panelArea = places().onScreen(places().layout().panel) & img.rect();
        for (int y = panelArea.top(); l.mapped && y <= panelArea.bottom(); ++y)
            for (int x = panelArea.left(); x <= panelArea.right(); ++x)
                if (img.pixel(x, y) == kFrameRed) l.opening |= QRect(x, y, 1, 1);
        l.picture = img.copy(m_geo);
        return l;
    }
    static QString describe(const Look& l)
    {
        return QStringLiteral("mapped %1, axes %2, opening %3,%4 %5x%6")
            .arg(l.mapped)
            .arg(l.axes)
            .arg(l.opening.x())
            .arg(l.opening.y())
            .arg(l.opening.width())
            .arg(l.opening.height());
    }
    // Runs the program with `arguments` on the session's display, as a desktop's key binding
    // does; its exit status, -1 when it did not end.
    int command(const QStringList& arguments, QByteArray* err = nullptr,
                QProcessEnvironment env = {}) const
    {
        QProcess p;
        dieWithParent(p);
        p.setProcessEnvironment(env.isEmpty() ? m_x.environment() : env);
        p.start(exe(), arguments);
        if (!p.waitForFinished(kPatienceMs)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        if (err) *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    // One step, by its shortcut's keys or by the command line: what shows changes, and what it
    // changed to is returned.
    Look step(const QString& keys, const QString& option, bool byCommand, bool* done) const
    {
        const Look before = look();
        if (byCommand) {
            if (command({option}) != 0) {
                *done = false;
                return before;
            }
        } else {
            m_x.key(keys);
        }
        Look after;
        *done = waitFor([&] { return !((after = look()) == before); });
        // Settled: the same twice in a row.
        Look again;
        *done = *done && waitFor([&] {
            again = look();
            const bool same = again == after;
            after = again;
            return same;
        });
        return after;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty(),
                 "no stand-alone tray (trayer): see scripts/deps.sh");
        QVERIFY2(m_x.start(), "no X server with a window manager");
        m_clicks = m_x.path(QStringLiteral("clicks.log"));
        QVERIFY(startUnderneath(m_x, m_underneath, m_clicks));
    }

    void init()
    {
        QFile::remove(m_clicks);
        if (!m_underneath.running()) QVERIFY(startUnderneath(m_x, m_underneath, m_clicks));
        QVERIFY(writeStartProfile(m_x, kWindow, storeTestOpening));
    }

    // How the running copy is left before the later start: behind another window that has
    // the keyboard, or minimised.
    void laterStartShowsTheRunningCopy_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("another window active") << false;
        QTest::newRow("minimised") << true;
    }
    void laterStartShowsTheRunningCopy()
    {
        QFETCH(bool, minimised);
        App first;
        launch(first);
        QVERIFY(waitForMask());
        const qulonglong underneath = m_x.waitForWindow(QStringLiteral("^Underneath recorder$"));
        m_x.xdotool({"windowactivate", "--sync", QString::number(underneath)});
        QVERIFY(waitFor([&] { return activeWindow() == underneath; }));
        if (minimised) {
            m_x.xdotool({"windowminimize", "--sync", QString::number(m_win)});
            QVERIFY(waitFor([&] { return !mapped(m_win); }));
        }
        QFile profile(m_x.profilePath());
        QVERIFY(profile.open(QIODevice::ReadOnly));
        const QByteArray stored = profile.readAll();
        profile.close();
        const QDateTime written = QFileInfo(m_x.profilePath()).lastModified();
        const QStringList profileFolder = QDir(m_x.config + QStringLiteral("/Quenor")).entryList();

        QElapsedTimer clock;
        clock.start();
        App later;
        QVERIFY(later.start(m_x, exe()));
        QVERIFY(later.waitForExit());
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(later.exitCode(), 0);

        QVERIFY2(waitFor([&] { return mapped(m_win) && activeWindow() == m_win; }),
                 "the running copy was not brought to the front");
        QCOMPARE(m_x.geometry(m_win), kWindow);
        QVERIFY(waitForMask());
        QVERIFY(first.running());
        QCOMPARE(m_x.windows(kTitle).size(), 1);
        // The later start left the profile alone.
        QVERIFY(profile.open(QIODevice::ReadOnly));
        QCOMPARE(profile.readAll(), stored);
        QCOMPARE(QFileInfo(m_x.profilePath()).lastModified(), written);
        QCOMPARE(QDir(m_x.config + QStringLiteral("/Quenor")).entryList(), profileFolder);
    }

    void killedCopyLeavesNothingInTheWay()
    {
        {
            App first;
            launch(first);
            QVERIFY(waitForMask());
            ::kill(pid_t(first.pid()), SIGKILL);
            QVERIFY(first.waitForExit());
        }
        // Its lock and socket are still there.
        QVERIFY(!QDir(m_x.path(QStringLiteral("runtime"))).isEmpty());
        QVERIFY(waitFor([&] { return m_x.windows(kTitle).isEmpty(); }));
        App next;
        launch(next);
        QVERIFY(waitForMask());
        // And this one is the running copy now.
        App later;
        QVERIFY(later.start(m_x, exe()));
        QVERIFY(later.waitForExit());
        QCOMPARE(later.exitCode(), 0);
        QVERIFY(next.running());
    }

    // The menu hides the window (the program underneath is seen and clicked where it was),
    // shows it again where it was, as it was, and quits storing what the strip's "Quitter"
    // stores.
    void trayMenu()
    {
        App tray;
        QVERIFY2(startTray(m_x, tray), "the tray did not start");
        App app;
        launch(app);
        QVERIFY(waitForMask());
        qulonglong icon = 0;
        QVERIFY2(waitFor([&] { return (icon = trayIcon(m_x, m_win)) != 0; }),
                 "no icon in the notification area");
        const QRect box = m_x.geometry(icon);
        QVERIFY2(box.width() > 0 && box.height() > 0 && box.top() < 30 && box.right() > 1200,
                 qPrintable(QStringLiteral("icon at %1,%2 %3x%4")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));

        // Moved by the user first: it comes back there, not to where it started.
        const QPoint moved(260, 190);
        m_x.xdotool({"windowmove", "--sync", QString::number(m_win), QString::number(moved.x()),
                     QString::number(moved.y())});
        QVERIFY(waitFor([&] { return m_x.geometry(m_win).topLeft() == moved; }));
        m_geo = m_x.geometry(m_win);
        QVERIFY(waitForMask());
        // The opening moved by the keyboard.
        m_x.xdotool({"windowactivate", "--sync", QString::number(m_win)});
        m_x.key(QStringLiteral("Right Right Right Down Down"));
        QVERIFY(waitFor([&] { return m_x.screenshot().pixel(panel(46, 80)) == kFrameRed; }));

        // Seen through where the window was: neither its strip nor its mask.
        const auto stripGone = [&] {
            const QImage img = m_x.screenshot();
            for (const QPoint p : {stripBackground(), panel(300, 100)})
                if (const QRgb c = img.pixel(p); c == kWhite || c == kMaskBlue) return false;
            return true;
        };
        const auto asItWas = [&] {
            const QImage img = m_x.screenshot();
            return img.pixel(panel(300, 100)) == kMaskBlue &&
                   img.pixel(panel(46, 80)) == kFrameRed && img.pixel(panel(100, 80)) != kMaskBlue;
        };
        // A window as large as the screen that has the keyboard goes above the tray with this
        // window manager, and the hidden window leaves it the keyboard: the window underneath
        // comes back only for the clicks.
        m_underneath.kill();
        QVERIFY2(pickFromMenu(icon, QStringLiteral("Down Return")), "the menu did not work");
        QVERIFY2(waitFor([&] { return !mapped(m_win); }), "\"Afficher / masquer\" did not hide");
        QVERIFY(waitFor(stripGone));
        QVERIFY2(pickFromMenu(icon, QStringLiteral("Down Return")), "the menu did not work");
        QVERIFY2(waitFor([&] { return mapped(m_win); }), "\"Afficher / masquer\" did not show");
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == m_geo; }));
        pause(300); // a late placement by the window manager would show by now
        QCOMPARE(m_x.geometry(m_win), m_geo);
        QVERIFY(waitFor(asItWas));

        // Hidden, the program underneath takes the clicks where the window was; then a later
        // start shows the hidden window.
        QVERIFY2(pickFromMenu(icon, QStringLiteral("Down Return")), "the menu did not work");
        QVERIFY(waitFor([&] { return !mapped(m_win); }));
        QVERIFY(startUnderneath(m_x, m_underneath, m_clicks));
        QVERIFY(waitFor(stripGone));
        m_x.click(stripBackground());
        QVERIFY(waitFor([&] { return !recordedClicks(m_clicks).isEmpty(); }));
        QCOMPARE(recordedClicks(m_clicks), QList<QPoint>{stripBackground()});
        App later;
        QVERIFY(later.start(m_x, exe()));
        QVERIFY(later.waitForExit());
        QCOMPARE(later.exitCode(), 0);
        QVERIFY2(waitFor([&] { return mapped(m_win) && activeWindow() == m_win; }),
                 "a later start did not show the hidden window");
        QVERIFY(waitFor([&] { return m_x.geometry(m_win) == m_geo; }));
        QVERIFY(waitFor(asItWas));

        QVERIFY2(pickFromMenu(icon, QStringLiteral("Up Return")), "the menu did not work");
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QCOMPARE(app.exitCode(), 0);
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/CacheX").toInt(), 32);
        QCOMPARE(s.value("Parametres/CacheY").toInt(), 43);
        QCOMPARE(s.value("Parametres/CacheCX").toInt(), 132);
        QCOMPARE(s.value("Parametres/CacheCY").toInt(), 163);
        QCOMPARE(s.value("Window/left").toInt(), m_geo.left());
        QCOMPARE(s.value("Window/top").toInt(), m_geo.top());
        QCOMPARE(s.value("Window/right").toInt(), m_geo.left() + m_geo.width());
    }

    // Without a tray the program runs as ever; a tray that comes later gets the icon.
    void noTrayThenALateOne()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        pause(300);
        QVERIFY(otherWindows().isEmpty());
        QVERIFY(app.running());
        App tray;
        QVERIFY2(startTray(m_x, tray), "the tray did not start");
        QVERIFY2(waitFor([&] { return trayIcon(m_x, m_win) != 0; }), "no icon in the late tray");
        QVERIFY(waitForMask());
        // The strip's "Quitter" ends it as ever.
        m_x.click(centreOf(&StripLayout::quitter));
        QVERIFY(app.waitForExit());
        QCOMPARE(app.exitCode(), 0);
    }

    // Each action of the command line does to the running copy what its shortcut does: the same
    // look, geometry and opening, the keyboard left with the program that had it.
    void actionDoesWhatItsShortcutDoes_data()
    {
        QTest::addColumn<QStringList>("before"); // shortcut keys that set the scene
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("option");
        QTest::newRow("basculer") << QStringList() << "ctrl+alt+h"
                                  << "--basculer";
        QTest::newRow("basculer, hidden") << QStringList{"ctrl+alt+h"} << "ctrl+alt+h"
                                          << "--basculer";
        QTest::newRow("masquer") << QStringList() << "ctrl+alt+h"
                                 << "--masquer";
        QTest::newRow("afficher") << QStringList{"ctrl+alt+h"} << "ctrl+alt+h"
                                  << "--afficher";
        QTest::newRow("mode-suivant") << QStringList() << "ctrl+alt+m"
                                      << "--mode-suivant";
        QTest::newRow("mode-suivant, back") << QStringList{"ctrl+alt+m"} << "ctrl+alt+m"
                                            << "--mode-suivant";
        QTest::newRow("ligne-suivante") << QStringList() << "ctrl+alt+Next"
                                        << "--ligne-suivante";
        QTest::newRow("ligne-precedente")
            << QStringList{"ctrl+alt+Next", "ctrl+alt+Next"} << "ctrl+alt+Prior"
            << "--ligne-precedente";
        QTest::newRow("colonne-suivante") << QStringList() << "ctrl+alt+Right"
                                          << "--colonne-suivante";
        QTest::newRow("colonne-precedente")
            << QStringList{"ctrl+alt+Right", "ctrl+alt+Right"} << "ctrl+alt+Left"
            << "--colonne-precedente";
    }
    void actionDoesWhatItsShortcutDoes()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, keys);
        QFETCH(QString, option);
        // Another program's small window has the keyboard, as when a teacher presses a key
        // the desktop binds to the command.
        App other;
        QVERIFY(other.start(m_x, QCoreApplication::applicationFilePath(),
                            {QStringLiteral("--underneath"), m_x.path(QStringLiteral("other.log")),
                             QStringLiteral("Other program"), QStringLiteral("900,100,300,200")}));
        const qulonglong otherWindow = m_x.waitForWindow(QStringLiteral("^Other program$"));
        QVERIFY(otherWindow);
        Look looks[2];
        for (const bool byCommand : {false, true}) {
            QVERIFY(writeStartProfile(m_x, kWindow, [](QSettings& s) {
                storeTestOpening(s);
                s.setValue("Raccourcis/ColonneSuivante", "Ctrl+Alt+Right");
                s.setValue("Raccourcis/ColonnePrecedente", "Ctrl+Alt+Left");
            }));
            App app;
            launch(app);
            QVERIFY(waitForMask());
            m_x.xdotool({"windowactivate", "--sync", QString::number(otherWindow)});
            QVERIFY(waitFor([&] { return activeWindow() == otherWindow; }));
            bool done = false;
            for (const QString& k : before) {
                step(k, QString(), false, &done);
                QVERIFY2(done, qPrintable(k + QStringLiteral(" changed nothing")));
            }
            looks[byCommand] = step(keys, option, byCommand, &done);
            QVERIFY2(done,
                     qPrintable((byCommand ? option : keys) + QStringLiteral(" changed nothing")));
            QCOMPARE(activeWindow(), otherWindow);
            QCOMPARE(m_x.geometry(m_win), kWindow);
            // Ended by the command line's « Quitter », hidden or not.
            QCOMPARE(command({QStringLiteral("--quitter")}), 0);
            QVERIFY2(app.waitForExit(), "--quitter did not end the running copy");
            QCOMPARE(app.exitCode(), 0);
        }
        QVERIFY2(looks[0] == looks[1],
                 qPrintable(describe(looks[0]) + QStringLiteral(" against ") + describe(looks[1])));
    }

    // « Quitter » from the command line stores what the strip's « Quitter » stores.
    void quitterStoresWhatQuitterStores()
    {
        QMap<QString, QVariant> stored[2];
        for (const bool byCommand : {false, true}) {
            QVERIFY(writeStartProfile(m_x, kWindow, storeTestOpening));
            App app;
            launch(app);
            QVERIFY(waitForMask());
            m_x.xdotool({"windowactivate", "--sync", QString::number(m_win)});
            m_x.key(QStringLiteral("Right Down Down"));
            QVERIFY(waitFor([&] { return m_x.screenshot().pixel(panel(44, 80)) == kFrameRed; }));
            const QPoint moved(230, 170);
            m_x.xdotool({"windowmove", "--sync", QString::number(m_win), QString::number(moved.x()),
                         QString::number(moved.y())});
            QVERIFY(waitFor([&] { return m_x.geometry(m_win).topLeft() == moved; }));
            m_geo = m_x.geometry(m_win);
            if (byCommand)
                QCOMPARE(command({QStringLiteral("--quitter")}), 0);
            else
                m_x.click(places().centreOf(&StripLayout::quitter));
            QVERIFY(app.waitForExit());
            QCOMPARE(app.exitCode(), 0);
            QSettings s(m_x.profilePath(), QSettings::IniFormat);
            for (const QString& key : s.allKeys())
                stored[byCommand].insert(key, s.value(key));
        }
        QCOMPARE(stored[1], stored[0]);
        QCOMPARE(stored[1].value("Parametres/CacheX").toInt(), 32);
        QCOMPARE(stored[1].value("Window/left").toInt(), 230);
    }

    // « Réglages » opens the settings dialog as the tray's entry does; while it is open,
    // « Quitter » brings it forward and ends nothing, as the menu does.
    void reglagesOpensTheSettings()
    {
        App app;
        launch(app);
        QVERIFY(waitForMask());
        QCOMPARE(command({QStringLiteral("--reglages")}), 0);
        const qulonglong dialog = m_x.waitForWindow(QStringLiteral("^Options - Tavrel Quenor$"));
        QVERIFY2(dialog, "--reglages did not open the settings");
        QCOMPARE(command({QStringLiteral("--quitter")}), 0);
        QVERIFY(waitFor([&] { return activeWindow() == dialog; }));
        QVERIFY(app.running());
        m_x.key(QStringLiteral("Escape"));
        QVERIFY(waitFor(
            [&] { return m_x.windows(QStringLiteral("^Options - Tavrel Quenor$")).isEmpty(); }));
        QCOMPARE(command({QStringLiteral("--quitter")}), 0);
        QVERIFY(app.waitForExit());
    }

    // With no running copy, --afficher and --basculer start one; the others start nothing and
    // end with status 1 and a French message.
    void actionWithoutARunningCopy_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("starts");
        for (const char* o :
             {"--masquer", "--mode-suivant", "--ligne-suivante", "--ligne-precedente",
              "--colonne-suivante", "--colonne-precedente", "--reglages", "--quitter"})
            QTest::newRow(o) << QString::fromLatin1(o) << false;
        QTest::newRow("--afficher") << QStringLiteral("--afficher") << true;
        QTest::newRow("--basculer") << QStringLiteral("--basculer") << true;
    }
    void actionWithoutARunningCopy()
    {
        QFETCH(QString, option);
        QFETCH(bool, starts);
        QVERIFY(m_x.windows(kTitle).isEmpty());
        if (!starts) {
            QByteArray err;
            QCOMPARE(command({option}, &err), 1);
            QVERIFY2(QString::fromUtf8(err).contains(QStringLiteral("Tavrel ne tourne pas")),
                     err.constData());
            QVERIFY(QString::fromUtf8(err).contains(option));
            QVERIFY(m_x.windows(kTitle).isEmpty());
            // Nothing left in the way of the next start.
            App app;
            launch(app);
            QVERIFY(waitForMask());
            m_x.click(centreOf(&StripLayout::quitter));
            QVERIFY(app.waitForExit());
            return;
        }
        App app;
        QVERIFY(app.start(m_x, exe(), {option}));
        m_win = m_x.waitForWindow(kTitle);
        QVERIFY2(m_win, "no window started");
        m_geo = m_x.geometry(m_win);
        QVERIFY(waitForMask());
        QCOMPARE(m_x.geometry(m_win), kWindow);
        QCOMPARE(command({QStringLiteral("--quitter")}), 0);
        QVERIFY(app.waitForExit());
    }

    // --help and --version print in French and end with status 0 with no display at all; an
    // unknown option prints the usage on standard error, ends with status 2 and starts no
    // window, whether a copy runs or not.
    void textsAndMistakes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("display");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << false << 0
                                << "Utilisation : tavrel [option]"
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << false << 0
                            << "--basculer              Affiche la fenêtre si elle est "
                               "masquée, la masque sinon."
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << false << 0 << "Tavrel 2."
                                   << "";
        QTest::newRow("-v") << QStringList{"-v"} << false << 0 << "Tavrel "
                            << "";
        QTest::newRow("unknown") << QStringList{"--inconnue"} << true << 2 << ""
                                 << "option inconnue « --inconnue »";
        QTest::newRow("unknown, no display") << QStringList{"--toggle"} << false << 2 << ""
                                             << "Utilisation : tavrel [option]";
        QTest::newRow("two actions") << QStringList{"--masquer", "--afficher"} << true << 2 << ""
                                     << "une seule action";
    }
    void textsAndMistakes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, display);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment env = m_x.environment();
        if (!display) {
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        }
        for (const bool running : {false, true}) {
            App app;
            if (running) {
                launch(app);
                QVERIFY(waitForMask());
            }
            QProcess p;
            dieWithParent(p);
            p.setProcessEnvironment(env);
            p.start(exe(), arguments);
            QVERIFY(p.waitForFinished(kPatienceMs));
            QCOMPARE(p.exitStatus(), QProcess::NormalExit);
            QCOMPARE(p.exitCode(), status);
            const QString printed = QString::fromUtf8(p.readAllStandardOutput());
            const QString told = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.contains(out),
                     qPrintable(printed));
            QVERIFY2(err.isEmpty() ? told.isEmpty() : told.contains(err), qPrintable(told));
            QCOMPARE(m_x.windows(kTitle).size(), running ? 1 : 0);
            if (running) {
                m_x.click(centreOf(&StripLayout::quitter));
                QVERIFY(app.waitForExit());
            }
        }
    }

    void cleanupTestCase()
    {
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2ESingle)
#include "tst_e2e_single.moc"
