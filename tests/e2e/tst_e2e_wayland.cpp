// The overlay run natively on a Wayland compositor (Weston, headless, software rendering):
// its key-colour pixels reach the screen as transparent ones.
#include "e2e.h"

#include <QScopeGuard>

using namespace e2e;

// Starts a headless Weston in a private runtime directory, runs the overlay in it as a native
// Wayland client and judges the result by pixels in screenshots. The setup fills the paths and
// socket name that both the compositor and its clients read through one shared environment. The
// test then pictures the bare desktop, starts the overlay with a known opening, finds the mask
// panel by colour and compares the opening with the earlier picture.
class TestE2EWayland : public QObject
{
    Q_OBJECT
    QTemporaryDir m_root;
    // Declared after m_root, so it is destroyed first: the process is gone before its directory is
    // removed.
    QProcess m_weston;
    QString m_runtime, m_shots, m_socket;

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
        // Without DISPLAY a client cannot fall back to an X server of the surrounding session.
        env.remove(QStringLiteral("DISPLAY"));
        // An inherited scale factor would change the overlay's size in pixels, which the checks
        // below measure.
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        return env;
    }
    QImage screenshot() const { return westonScreenshot(clientEnvironment(), m_shots); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_runtime = m_root.filePath(QStringLiteral("runtime"));
        m_shots = m_root.filePath(QStringLiteral("shots"));
        QVERIFY(QDir().mkpath(m_runtime) && QDir().mkpath(m_shots));
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_socket = QStringLiteral("tavrel-test-%1").arg(QCoreApplication::applicationPid());
        dieWithParent(m_weston);
        // Needs m_runtime and m_socket, so both are assigned above.
        m_weston.setProcessEnvironment(clientEnvironment());
        m_weston.setStandardOutputFile(m_root.filePath(QStringLiteral("weston.log")));
        m_weston.setStandardErrorFile(m_root.filePath(QStringLiteral("weston.log")));
        // --debug lets the screenshot client in.
        m_weston.start(QStringLiteral("weston"),
                       {"--backend=headless-backend.so", "--use-pixman", "--width=1280",
                        "--height=800", "--idle-time=0", "--debug", "--socket=" + m_socket});
        QVERIFY2(m_weston.waitForStarted(), "weston cannot be started");
        QVERIFY2(waitFor([&] {
                     // The socket file can exist before Weston answers, so a real screenshot has
                     // to succeed too; it is tried only once the first two conditions hold.
                     return m_weston.state() == QProcess::Running &&
                            QFile::exists(m_runtime + u'/' + m_socket) && !screenshot().isNull();
                 }),
                 "weston did not come up");
    }
    void cleanupTestCase()
    {
        m_weston.terminate();
        if (!m_weston.waitForFinished(5000)) m_weston.kill();
        m_weston.waitForFinished();
    }

    void keyColourSeenThrough()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        // The desktop as it stays: the shell fades in after start, so wait for two equal pictures.
        QImage before = screenshot();
        QVERIFY2(waitFor([&] {
                     const QImage next = screenshot();
                     // Two failed screenshots would compare equal as null images, hence the null
                     // check.
                     const bool same = !next.isNull() && next == before;
                     before = next;
                     return same;
                 }),
                 "the desktop never settled");

        const QString config = m_root.filePath(QStringLiteral("config"));
        QSettings s(config + QStringLiteral("/Quenor/tavrel.conf"), QSettings::IniFormat);
        // CacheX is the top, CacheY the left, CacheCX the bottom and CacheCY the right: the
        // opening spans 40 to 160 across and 30 to 130 down, about 120 by 100 pixels.
        s.setValue("Parametres/CacheX", 30);
        s.setValue("Parametres/CacheY", 40);
        s.setValue("Parametres/CacheCX", 130);
        s.setValue("Parametres/CacheCY", 160);
        s.sync();
        QProcessEnvironment env = clientEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("HOME"), m_root.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_root.filePath(QStringLiteral("xdg")));
        QVERIFY(writeMachineSettings(m_root.filePath(QStringLiteral("xdg"))));
        QVERIFY2(serviceIsLocal(env), "the program would ask for a service beyond this machine");
        QProcess app;
        // A failed check returns from the function early; the guard still ends the program then.
        const auto stop = qScopeGuard([&] {
            app.kill();
            app.waitForFinished();
        });
        dieWithParent(app);
        app.setProcessEnvironment(env);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(exe(), {});
        QVERIFY(app.waitForStarted());

        // The mask panel on screen: its colour and its frame. The frame's inside is the
        // compositor's own picture, exactly as it was before the overlay came.
        QImage shot;
        QRect panel;
        QVERIFY2(waitFor([&] {
                     shot = screenshot();
                     // Cleared on each try, or the rectangle would join pixels from different
                     // screenshots.
                     panel = QRect();
                     for (int y = 0; y < shot.height(); ++y)
                         for (int x = 0; x < shot.width(); ++x)
                             if (shot.pixel(x, y) == kMaskBlue) panel |= QRect(x, y, 1, 1);
                     // Larger than the opening's right and bottom edges, 160 and 130, so a
                     // half-drawn panel is not accepted.
                     return panel.width() > 160 && panel.height() > 130;
                 }),
                 "the overlay's mask panel never showed");
        int key = 0;
        QRect hole;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                // Adds one per match, over the whole screen and not just the panel.
                key += p == kKey;
                if (panel.contains(x, y) && p != kMaskBlue && p != kFrameRed)
                    hole |= QRect(x, y, 1, 1);
            }
        QCOMPARE(key, 0);
        // Somewhat below the configured 120 by 100, which leaves room for the frame.
        QVERIFY2(hole.width() >= 100 && hole.height() >= 80,
                 qPrintable(QStringLiteral("%1x%2").arg(hole.width()).arg(hole.height())));
        // The hole is a bounding rectangle, so a mask or frame pixel inside it is compared with
        // the desktop as well.
        for (int y = hole.top(); y <= hole.bottom(); ++y)
            for (int x = hole.left(); x <= hole.right(); ++x)
                QCOMPARE(shot.pixel(x, y), before.pixel(x, y));
    }
};

TAVREL_E2E_MAIN(TestE2EWayland)
#include "tst_e2e_wayland.moc"
