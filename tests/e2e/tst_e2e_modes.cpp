// The axes and time-line panels on a real X server: what the user sees after choosing them in
// the lists, the band's width under the "+" and "-" buttons, and that width kept across runs.
#include "e2e.h"
#include "modes/axespanel.h"

using namespace e2e;

namespace
{
constexpr QRgb kBlack = 0xFF000000;

const QRect kWindow(200, 150, 500, 450);
const OverlayPlaces kPlaces(kWindow);
const int kW = kPlaces.clientSize().width();
const int kPanelH = kPlaces.layout().panel.height();
const int kAxesH = kPanelH - bands::kStripHeight; // axes panel above its button strip

bool blueish(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60;
}
bool whitish(QRgb c)
{
    return qRed(c) > 215 && qGreen(c) > 215 && qBlue(c) > 215;
}
bool reddish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}
} // namespace

class TestE2EModes : public QObject, public OverlaySuite
{
    Q_OBJECT

    // A button of the axes panel's strip at its centre: "+", "-" or the lock, in that order.
    QPoint axesButton(int which) const
    {
        const QPoint at = bands::buttonPositions(kW, kPanelH)[std::size_t(which)];
        return panel(at.x() + 10, at.y() + 10);
    }

    void launch(App& app)
    {
        QVERIFY2(startWindow(app), "the overlay window did not appear");
        QCOMPARE(m_geo, kWindow);
        QVERIFY2(waitFor([&] {
                     const QImage img = m_x.screenshot();
                     return !img.isNull() && img.pixel(panel(300, 100)) == kMaskBlue;
                 }),
                 "the mask panel never showed");
    }

    int visibleWindows(const QString& pid) const
    {
        QByteArray out;
        m_x.xdotool({"search", "--onlyvisible", "--pid", pid}, &out);
        return int(out.count('\n'));
    }
    // Opens the list at `at` with a click, then moves `down` items and takes the choice.
    void choose(QPoint at, int down)
    {
        QByteArray pid;
        QVERIFY(m_x.xdotool({"getwindowpid", QString::number(m_win)}, &pid));
        const QString p = QString::fromLatin1(pid.trimmed());
        const int before = visibleWindows(p);
        m_x.click(at);
        QVERIFY2(waitFor([&] { return visibleWindows(p) > before; }), "the list did not drop down");
        QStringList keys;
        for (int i = 0; i < down; ++i)
            keys << QStringLiteral("Down");
        keys << QStringLiteral("Return");
        m_x.key(keys.join(u' '));
        QVERIFY(waitFor([&] { return visibleWindows(p) == before; }));
    }
    void chooseAxesMode() { choose(centreOf(&StripLayout::comboMode), 1); }

    // Width of the blue band at the left edge, along a row away from the words and arrows.
    int bandWidth(const QImage& img) const
    {
        int n = 0;
        while (n < kW && img.pixel(panel(n, 100)) == kMaskBlue)
            ++n;
        return n;
    }
    // Waits until the band is `expected` wide; returns the last width seen.
    int waitForBand(int expected, QImage* shot = nullptr) const
    {
        int seen = -1;
        QImage img;
        waitFor([&] {
            img = m_x.screenshot();
            seen = img.isNull() ? -1 : bandWidth(img);
            return seen == expected;
        });
        if (shot) *shot = img;
        return seen;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(m_x.start(), "no X server with a window manager");
        QVERIFY(startUnderneath(m_x, m_underneath, m_x.path(QStringLiteral("clicks.log"))));
    }

    void init() { QVERIFY(writeStartProfile(m_x, kWindow)); }

    void axesPanelBandWidthKeptAcrossRuns()
    {
        int width = 0;
        {
            App app;
            launch(app);
            chooseAxesMode();
            QImage img;
            QVERIFY2(waitFor([&] {
                         img = m_x.screenshot();
                         return drawnIn(img, axisList()) && img.pixel(panel(2, 100)) == kMaskBlue;
                     }),
                     "the axes list and panel did not show");
            width = bandWidth(img);
            QCOMPARE(width, 55); // the default width, at the window's first size
            // The band on every edge, the red frame inside it, the window underneath inside.
            QCOMPARE(img.pixel(panel(kW / 4, 2)), kMaskBlue);
            QCOMPARE(img.pixel(panel(kW - 3, 100)), kMaskBlue);
            QCOMPARE(img.pixel(panel(kW / 4, kAxesH - 3)), kMaskBlue);
            for (int x = width; x < width + 5; ++x)
                QCOMPARE(img.pixel(panel(x, 100)), kFrameRed);
            QCOMPARE(img.pixel(panel(width + 5, 100)), kUnderneath);
            QCOMPARE(img.pixel(panel(kW / 4, kAxesH / 4)), kUnderneath);
            // Both arrows in black across the see-through middle.
            QCOMPARE(img.pixel(panel(kW / 4, kAxesH / 2)), kBlack);
            QCOMPARE(img.pixel(panel(kW / 2, kAxesH / 4)), kBlack);
            // Words on the band: "Gauche" leaves the left band other than blue away from
            // the arrow's rows.
            int marked = 0;
            for (int y = width; y < kAxesH - width; ++y) {
                if (qAbs(y - kAxesH / 2) <= 1) continue;
                for (int x = 0; x < width; ++x)
                    marked += img.pixel(panel(x, y)) != kMaskBlue;
            }
            QVERIFY2(marked > 50, "no word on the left band");

            // "+" at the bottom-left widens by 5, "-" at the bottom-right narrows down to 32.
            m_x.click(axesButton(0));
            QCOMPARE(waitForBand(width + 5, &img), width + 5);
            QCOMPARE(img.pixel(panel(width + 5, 100)), kFrameRed);
            QCOMPARE(img.pixel(panel(width + 10, 100)), kUnderneath);
            for (int expected : {width, width - 5, width - 10}) {
                m_x.click(axesButton(1));
                QCOMPARE(waitForBand(expected), expected);
            }
            width -= 10;
            m_x.click(centreOf(&StripLayout::quitter));
            QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
            QSettings s(m_x.profilePath(), QSettings::IniFormat);
            QCOMPARE(s.value("Parametres/ReperesLargeur").toInt(), width);
        }
        App again;
        launch(again);
        chooseAxesMode();
        QCOMPARE(waitForBand(width), width);
        for (int expected : {width - 5, width - 10, 32}) {
            m_x.click(axesButton(1));
            QCOMPARE(waitForBand(expected), expected);
        }
        // At the floor a further "-" leaves the band as it is.
        m_x.click(axesButton(1));
        m_x.click(axesButton(0));
        QCOMPARE(waitForBand(37), 37);
    }

    void timeLines()
    {
        App app;
        launch(app);
        chooseAxesMode();
        QVERIFY(waitFor([&] { return drawnIn(m_x.screenshot(), axisList()); }));

        choose(centreOf(&StripLayout::comboAxes), 2); // "Axes Temps (Horizontal)"
        QImage img;
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return blueish(img.pixel(panel(1, 3)));
                 }),
                 "no horizontal time bands");
        for (int y : {3, kPanelH - 4}) {
            QVERIFY(blueish(img.pixel(panel(1, y))));
            QVERIFY(whitish(img.pixel(panel(kW / 2, y))));
            QVERIFY(reddish(img.pixel(panel(kW - 2, y))));
        }
        QCOMPARE(img.pixel(panel(kW / 4, kPanelH / 2 - 40)), kUnderneath);
        QCOMPARE(img.pixel(panel(kW / 4, kPanelH / 2)), kBlack); // the arrow

        choose(centreOf(&StripLayout::comboAxes), 1); // "Axes Temps (Vertical)"
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return blueish(img.pixel(panel(1, 1))) &&
                            img.pixel(panel(kW / 2 + 60, kPanelH / 4)) == kUnderneath;
                 }),
                 "no vertical time bands");
        for (int x : {1, kW - 2}) {
            QVERIFY(blueish(img.pixel(panel(x, 1))));
            QVERIFY(whitish(img.pixel(panel(x, kPanelH / 2))));
            QVERIFY(reddish(img.pixel(panel(x, kPanelH - 2))));
        }
        QCOMPARE(img.pixel(panel(kW / 2 + 60, kPanelH / 4)), kUnderneath);
        QCOMPARE(img.pixel(panel(kW / 2, kPanelH / 4)), kBlack); // the arrow
    }

    void cleanupTestCase()
    {
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2EModes)
#include "tst_e2e_modes.moc"
