// The settings window on a real X server: Escape changes nothing, a new border thickness
// typed in and taken with Enter shows on the mask at once and is stored on leaving.
#include "e2e.h"
#include "platform/colorref.h"

using namespace e2e;

namespace
{
constexpr QRgb kMaskBlue = toPixel(0x00FF0000); // default mask colour
constexpr QRgb kFrameRed = toPixel(0x000000FF); // default border colour

// Window 500 x 450 at (200, 150); opening from left 40, top 30 to right 160, bottom 130.
const QRect kWindow(200, 150, 500, 450);
constexpr int kBorder = 4;
constexpr int kTopStrip = 51;
constexpr int kW = 500 - 2 * kBorder;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestE2ESettings : public QObject
{
    Q_OBJECT
    Session m_x;
    App m_underneath;
    qulonglong m_win = 0;
    QRect m_geo;

    QPoint client(int x, int y) const { return m_geo.topLeft() + QPoint(kBorder + x, kBorder + y); }
    QPoint panel(int x, int y) const { return client(x, kTopStrip + y); }

    // Thickness of the opening's left frame along a row through the opening.
    int frameWidth(const QImage& img) const
    {
        int x = 20;
        while (x < 100 && img.pixel(panel(x, 80)) == kMaskBlue)
            ++x;
        int n = 0;
        while (x + n < 100 && img.pixel(panel(x + n, 80)) == kFrameRed)
            ++n;
        return n;
    }
    qulonglong openSettings() const
    {
        m_x.click(client(kW - 43 + 10, 24 + 10)); // "Réglages"
        const qulonglong dlg = m_x.waitForWindow(QStringLiteral("^Options - Tavrel Quenor$"));
        if (dlg) m_x.xdotool({"windowactivate", "--sync", QString::number(dlg)});
        return dlg;
    }
    bool settingsClosed() const
    {
        return waitFor(
            [&] { return m_x.windows(QStringLiteral("^Options - Tavrel Quenor$")).isEmpty(); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(m_x.start(), "no X server with a window manager");
        QVERIFY(m_underneath.start(m_x, QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--underneath"),
                                    m_x.path(QStringLiteral("clicks.log"))}));
        QVERIFY(m_x.waitForWindow(QStringLiteral("^Underneath recorder$")));
        QVERIFY(waitFor([&] {
            const QImage img = m_x.screenshot();
            return !img.isNull() && img.pixel(640, 400) == kUnderneath;
        }));
        m_x.clearProfile();
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        s.setValue("Parametres/CacheX", 30);   // top
        s.setValue("Parametres/CacheY", 40);   // left
        s.setValue("Parametres/CacheCX", 130); // bottom
        s.setValue("Parametres/CacheCY", 160); // right
        s.setValue("Window/left", kWindow.left());
        s.setValue("Window/top", kWindow.top());
        s.setValue("Window/right", kWindow.left() + kWindow.width());
        s.setValue("Window/bottom", kWindow.top() + kWindow.height());
        s.sync();
        QCOMPARE(s.status(), QSettings::NoError);
    }

    void escapeChangesNothingThenThicknessShowsAndIsStored()
    {
        App app;
        QVERIFY(app.start(m_x, exe()));
        m_win = m_x.waitForWindow(QStringLiteral("^Tavrel Quenor"));
        QVERIFY2(m_win, "the overlay window did not appear");
        m_geo = m_x.geometry(m_win);
        QCOMPARE(m_geo, kWindow);
        QImage before;
        QVERIFY2(waitFor([&] {
                     before = m_x.screenshot();
                     return !before.isNull() && before.pixel(panel(300, 100)) == kMaskBlue;
                 }),
                 "the mask panel never showed");
        QCOMPARE(frameWidth(before), 5);
        const QByteArray profile = fileBytes(m_x.profilePath());
        QVERIFY(!profile.isEmpty());
        const QRect panelRect(panel(0, 0), QSize(kW, 300));

        QVERIFY2(openSettings(), "\"Réglages\" opened no settings window");
        m_x.key(QStringLiteral("Escape"));
        QVERIFY2(settingsClosed(), "Escape did not close the settings window");
        QImage after;
        QVERIFY(waitFor([&] {
            after = m_x.screenshot();
            return !after.isNull() && after.copy(panelRect) == before.copy(panelRect);
        }));
        QCOMPARE(fileBytes(m_x.profilePath()), profile);

        // From the first focus (the mask colour), the thickness is two tabs on.
        QVERIFY(openSettings());
        m_x.key(QStringLiteral("Tab Tab ctrl+a 1 5 Return"));
        QVERIFY2(settingsClosed(), "Enter did not take the settings");
        QVERIFY2(waitFor([&] {
                     after = m_x.screenshot();
                     return !after.isNull() && frameWidth(after) == 15;
                 }),
                 qPrintable(QStringLiteral("frame %1 px wide, not 15").arg(frameWidth(after))));
        QCOMPARE(after.pixel(panel(300, 100)), kMaskBlue);
        QCOMPARE(after.pixel(panel(100, 80)), kUnderneath); // the opening still shows below

        m_x.click(client(kW - 11, 10)); // "Quitter"
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/BordureEpaisseur").toInt(), 15);
        QCOMPARE(s.value("Parametres/CacheY").toInt(), 40); // the opening stays where it was
    }

    void cleanupTestCase()
    {
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2ESettings)
#include "tst_e2e_settings.moc"
