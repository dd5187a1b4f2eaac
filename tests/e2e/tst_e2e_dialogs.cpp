// The program's windows on two monitors of unequal height under a real window manager: a
// stored placement between the monitors starts on one; « Réglages », its colour pop-up and
// the about box open on the monitor of the main window, with a title and a close box only,
// OK at the settings window's bottom right; a dialog minimised with its owner comes back
// from the notification area's icon, its entries and the shortcut.
#include "e2e.h"
#include "options/settingsdialog.h"

#include <QStandardPaths>
#include <cmath>

using namespace e2e;

namespace
{
// A tall monitor at the origin and a short one to its right, on a 2560 x 1080 screen: no
// monitor covers the corner under the second.
const QRect kFirst(0, 0, 1280, 1080);
const QRect kSecond(1280, 0, 1280, 600);
// A stored window in that corner, and where it belongs: the short monitor above it, shifted
// up, its size kept.
const QRect kBetween(1500, 700, 355, 300);
const QRect kBetweenLanded(1500, 300, 355, 300);
// A stored window on the second monitor.
const QRect kOnSecond(1500, 60, 500, 450);
const QString kSettingsTitle = QStringLiteral("^Options - Tavrel Quenor$");
const QString kAboutTitle = QStringLiteral("^A Propos du Tavrel Quenor$");
} // namespace

class TestE2EDialogs : public QObject, public OverlaySuite
{
    Q_OBJECT

    int monitorCount() const
    {
        QByteArray out;
        if (!m_x.run(QStringLiteral("xrandr"), {"--listmonitors"}, &out)) return -1;
        return out.split('\n').value(0).split(' ').value(1).toInt();
    }

    // Starts the overlay stored at `stored` and waits for its mask at the place it took.
    void launch(App& app, const QRect& stored, const QRect& expected)
    {
        QVERIFY(writeStartProfile(m_x, stored, storeTestOpening));
        m_win = startOverlay(m_x, app);
        QVERIFY2(m_win, "the overlay window did not appear");
        QVERIFY2(waitFor([&] {
                     m_geo = m_x.geometry(m_win);
                     return m_geo == expected &&
                            m_x.screenshot().pixel(panel(250, 100)) == kMaskBlue;
                 }),
                 qPrintable(QStringLiteral("the window stands at %1").arg(describe(m_geo))));
    }

    bool mapped(qulonglong id) const
    {
        QByteArray out;
        return m_x.run(QStringLiteral("xwininfo"), {"-id", QString::number(id)}, &out) &&
               out.contains("IsViewable");
    }
    QByteArray property(qulonglong id, const char* name) const
    {
        QByteArray out;
        m_x.run(QStringLiteral("xprop"), {"-id", QString::number(id), name}, &out);
        return out;
    }
    // Waits for the window's frame to stand centred on `monitor`; `frame` gets the last seen.
    bool centredOn(qulonglong id, const QRect& monitor, QRect& frame) const
    {
        return waitFor(
            [&] {
                frame = m_x.frameRect(id);
                return frame.isValid() && monitor.contains(frame) &&
                       std::abs(2 * frame.left() + frame.width() - 2 * monitor.left() -
                                monitor.width()) <= 1 &&
                       std::abs(2 * frame.top() + frame.height() - 2 * monitor.top() -
                                monitor.height()) <= 1;
            },
            10000);
    }
    // What the window manager lets the user do with the window, once it has said.
    QByteArray allowedActions(qulonglong id) const
    {
        QByteArray out;
        waitFor([&] { return (out = property(id, "_NET_WM_ALLOWED_ACTIONS")).contains('='); },
                10000);
        return out;
    }
    qulonglong activeWindow() const
    {
        QByteArray out;
        m_x.xdotool({"getactivewindow"}, &out);
        return out.trimmed().toULongLong();
    }
    // The program's visible windows other than those given.
    QList<qulonglong> otherWindows(const QList<qulonglong>& known) const
    {
        QByteArray out;
        m_x.xdotool({"search", "--onlyvisible", "--class", "^tavrel$"}, &out);
        QList<qulonglong> ids;
        for (const QByteArray& line : out.split('\n'))
            if (const qulonglong id = line.trimmed().toULongLong(); id && !known.contains(id))
                ids << id;
        return ids;
    }

    // Screen rectangle of a control of the settings window from its place in dialog units;
    // the units follow from the window's size in units.
    static QRect dialogRect(const QRect& client, const QRect& dlu)
    {
        int bx = 1, by = 1;
        while (bx < 64 && std::lround(double(SettingsDialog::kWidthDlu) * bx / 4) != client.width())
            ++bx;
        while (by < 64 &&
               std::lround(double(SettingsDialog::kHeightDlu) * by / 8) != client.height())
            ++by;
        auto px = [](int v, int base, int per) { return int(std::lround(double(v) * base / per)); };
        const QPoint tl(px(dlu.x(), bx, 4), px(dlu.y(), by, 8));
        const QPoint br(px(dlu.x() + dlu.width(), bx, 4), px(dlu.y() + dlu.height(), by, 8));
        return QRect(tl, br - QPoint(1, 1)).translated(client.topLeft());
    }

    qulonglong openSettings() const
    {
        m_x.click(centreOf(&StripLayout::reglages));
        return m_x.waitForWindow(kSettingsTitle);
    }
    bool closed(const QString& title) const
    {
        return waitFor([&] { return m_x.windows(title).isEmpty(); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty(),
                 "no stand-alone tray (trayer): see scripts/deps.sh");
        m_x.screenSize = QSize(2560, 1080);
        QVERIFY2(m_x.start(), "no X server with a window manager");
        // By RandR 1.5, the first one on the server's only output, so that no automatic
        // monitor for the whole screen stays beside them.
        QVERIFY(m_x.run(QStringLiteral("xrandr"),
                        {"--setmonitor", "First", "1280/338x1080/285+0+0", "screen"}));
        QVERIFY(m_x.run(QStringLiteral("xrandr"),
                        {"--setmonitor", "Second", "1280/338x600/158+1280+0", "none"}));
        QCOMPARE(monitorCount(), 2);
    }

    void betweenMonitorsStartsOnOne()
    {
        App app;
        launch(app, kBetween, kBetweenLanded);
        QVERIFY(kSecond.contains(m_x.geometry(m_win)));
        m_x.click(centreOf(&StripLayout::quitter));
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Window/top").toInt(), kBetweenLanded.top());
        QCOMPARE(s.value("Window/bottom").toInt(), kBetweenLanded.top() + kBetweenLanded.height());
    }

    // With the window on the second monitor: « Réglages » opens centred there, its colour
    // pop-up against its button there, and the about box too; neither dialog can be minimised
    // or maximised; OK sits at the settings window's bottom right, and Return still takes what
    // was typed.
    void dialogsOnTheWindowsMonitor()
    {
        App app;
        launch(app, kOnSecond, kOnSecond);

        const qulonglong dlg = openSettings();
        QVERIFY2(dlg, "\"Réglages\" opened no settings window");
        QRect frame;
        QVERIFY2(
            centredOn(dlg, kSecond, frame),
            qPrintable(QStringLiteral("the settings window stands at %1").arg(describe(frame))));
        const QByteArray actions = allowedActions(dlg);
        QVERIFY2(actions.contains("_NET_WM_ACTION_CLOSE"), actions.constData());
        QVERIFY2(!actions.contains("MINIMIZE"), actions.constData());
        QVERIFY2(!actions.contains("MAXIMIZE"), actions.constData());
        // Opened from a click in the main window, it has the keyboard.
        QVERIFY(waitFor([&] { return activeWindow() == dlg; }));

        // The mask colour's pop-up opens against its button, on this monitor.
        const QRect inside = m_x.clientRect(dlg);
        const QRect button = dialogRect(inside, QRect(104, 16, 66, 14));
        m_x.click(button.center());
        qulonglong popup = 0;
        QVERIFY2(waitFor([&] {
                     // The newest: Qt keeps a small window of its own on the dialog too.
                     const QList<qulonglong> others = otherWindows({m_win, dlg});
                     popup = others.isEmpty() ? 0 : others.last();
                     return popup != 0;
                 }),
                 "the colour button opened no pop-up");
        const QRect popupRect = m_x.clientRect(popup);
        QCOMPARE(popupRect.topLeft(), QPoint(button.left(), button.bottom() + 1));
        QVERIFY(kSecond.contains(popupRect));
        m_x.key(QStringLiteral("Escape"));
        QVERIFY2(waitFor([&] {
                     return !otherWindows({m_win, dlg}).contains(popup);
                 }),
                 "the pop-up stayed open");

        // OK at the bottom right, below every group: where it stood, between the groups, is the
        // dialog's white face now; the button is drawn where the program places it.
        const QRect ok = dialogRect(inside, SettingsDialog::kOkDlu);
        QVERIFY(inside.right() - ok.right() < 20);
        QVERIFY(inside.bottom() - ok.bottom() < 20);
        QVERIFY(ok.left() > inside.center().x());
        const QRect formerPlace = dialogRect(inside, QRect(309, 112, 50, 14));
        QImage img;
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return !img.isNull() &&
                            img.pixel(ok.center() + QPoint(ok.width() / 3, 0)) != kWhite;
                 }),
                 "no button at the bottom right");
        for (int x = formerPlace.left(); x <= formerPlace.right(); x += 4)
            QVERIFY2(img.pixel(x, formerPlace.center().y()) == kWhite,
                     qPrintable(QStringLiteral("%1 at (%2, %3)")
                                    .arg(img.pixel(x, formerPlace.center().y()), 0, 16)
                                    .arg(x)
                                    .arg(formerPlace.center().y())));
        m_x.click(ok.center());
        QVERIFY2(closed(kSettingsTitle), "a click on the bottom right did not close the window");

        // Return on the border thickness field takes what was typed, as OK does.
        const qulonglong again = openSettings();
        QVERIFY(again);
        QVERIFY(centredOn(again, kSecond, frame));
        QVERIFY(waitFor([&] { return activeWindow() == again; }));
        m_x.key(QStringLiteral("Tab Tab ctrl+a 9 Return"));
        QVERIFY2(closed(kSettingsTitle), "Return did not take the settings");

        // The about box.
        m_x.click(centreOf(&StripLayout::aide));
        const qulonglong about = m_x.waitForWindow(kAboutTitle);
        QVERIFY2(about, "\"Aide\" showed no about box");
        QVERIFY2(centredOn(about, kSecond, frame),
                 qPrintable(QStringLiteral("the about box stands at %1").arg(describe(frame))));
        const QByteArray aboutActions = allowedActions(about);
        QVERIFY2(aboutActions.contains("_NET_WM_ACTION_CLOSE"), aboutActions.constData());
        QVERIFY2(!aboutActions.contains("MINIMIZE"), aboutActions.constData());
        QVERIFY2(!aboutActions.contains("MAXIMIZE"), aboutActions.constData());
        m_x.xdotool({"windowactivate", "--sync", QString::number(about)});
        m_x.key(QStringLiteral("Escape"));
        QVERIFY(closed(kAboutTitle));

        m_x.click(centreOf(&StripLayout::quitter));
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/BordureEpaisseur").toInt(), 9);
    }

    // The settings window minimised, by the window manager or with its owner: the icon's click,
    // its entries « Afficher / masquer » and « Réglages », and the hide-and-show shortcut bring
    // both back, the settings window in front with the keyboard.
    void minimisedDialogComesBack_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("click on the icon") << QStringLiteral("click");
        QTest::newRow("Afficher / masquer") << QStringLiteral("Down Return");
        QTest::newRow("R\u00E9glages") << QStringLiteral("Down Down Down Down Return");
        QTest::newRow("Ctrl+Alt+H") << QStringLiteral("ctrl+alt+h");
    }
    void minimisedDialogComesBack()
    {
        QFETCH(QString, way);
        App tray;
        QVERIFY2(startTray(m_x, tray), "the tray did not start");
        App app;
        launch(app, kOnSecond, kOnSecond);
        qulonglong icon = 0;
        QVERIFY2(waitFor([&] { return (icon = trayIcon(m_x, m_win)) != 0; }),
                 "no icon in the notification area");
        const qulonglong dlg = openSettings();
        QVERIFY2(dlg, "\"Réglages\" opened no settings window");
        QVERIFY(waitFor([&] { return mapped(dlg) && m_x.frameRect(dlg).isValid(); }));

        // Whatever the manager allows the dialog, its owner's minimise takes it along.
        m_x.xdotool({"windowminimize", QString::number(dlg)});
        m_x.xdotool({"windowminimize", QString::number(m_win)});
        QVERIFY2(waitFor([&] { return !mapped(dlg) && !mapped(m_win); }), "the windows did not go");

        if (way == QStringLiteral("ctrl+alt+h")) {
            m_x.key(way);
        } else {
            const QRect box = m_x.geometry(icon);
            QVERIFY(!box.isEmpty());
            // Onto the icon by a real motion.
            m_x.moveMouse(box.center() - QPoint(3, 3));
            m_x.moveMouse(box.center());
            if (way == QStringLiteral("click")) {
                m_x.xdotool({"click", "1"});
            } else {
                const auto before = otherWindows({m_win, dlg, icon}).size();
                m_x.xdotool({"click", "3"});
                QVERIFY2(waitFor([&] {
                             return otherWindows({m_win, dlg, icon}).size() > before;
                         }),
                         "the icon's menu did not open");
                m_x.key(way);
            }
        }
        QVERIFY2(waitFor([&] { return mapped(dlg) && mapped(m_win); }),
                 "the settings window and its owner did not come back");
        QVERIFY2(waitFor([&] { return activeWindow() == dlg; }),
                 "the settings window came back without the keyboard");
        QCOMPARE(m_x.windows(kSettingsTitle).size(), 1);
        QRect frame;
        QVERIFY(centredOn(dlg, kSecond, frame));
        QCOMPARE(m_x.geometry(m_win), kOnSecond);

        m_x.key(QStringLiteral("Escape"));
        QVERIFY2(closed(kSettingsTitle), "Escape did not close the settings window");
        m_x.click(centreOf(&StripLayout::quitter));
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
    }

    void cleanupTestCase() { m_x.stop(); }
};

TAVREL_E2E_MAIN(TestE2EDialogs)
#include "tst_e2e_dialogs.moc"
