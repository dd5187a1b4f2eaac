// One running copy and the notification-area icon on a real X server: a later start shows the
// running copy and ends, a copy killed outright leaves nothing in the way, and the icon's menu
// hides, shows and quits the window under a stand-alone tray.
#include "e2e.h"

#include <QFileInfo>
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

    void cleanupTestCase()
    {
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2ESingle)
#include "tst_e2e_single.moc"
