// The settings window on a real X server: it opens centred, frame included; Escape changes
// nothing, a new border thickness typed in and taken with Enter shows on the mask at once and
// is stored on leaving; the mask colour's palette pop-up opens against its button, follows
// the arrow keys and the pointer, goes when another program is activated, and what it
// accepts (or not) is the colour the mask is painted in; Return then takes the settings.
#include "e2e.h"
#include "options/colourpalette.h"
#include "options/settingsdialog.h"

#include <cmath>

using namespace e2e;

namespace
{
// Window 500 x 450 at (200, 150); opening from left 40, top 30 to right 160, bottom 130.
const QRect kWindow(200, 150, 500, 450);
const int kW = OverlayPlaces(kWindow).clientSize().width();

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The palette pop-up's grid at 96 dpi: 2-pixel margins, 18-pixel cells, 8 columns of 5 rows.
constexpr int kPopupMargin = 2;
constexpr int kCell = 18;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;

// Where the pop-up is to open against its button.
enum Placement { Below, BelowShiftedLeft, Above };
} // namespace
Q_DECLARE_METATYPE(Placement)

class TestE2ESettings : public QObject, public OverlaySuite
{
    Q_OBJECT

    // Starts the overlay at its stored place.
    void launch(App& app)
    {
        QVERIFY2(startWindow(app), "the overlay window did not appear");
        QCOMPARE(m_geo, kWindow);
    }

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
        m_x.click(centreOf(&StripLayout::reglages));
        const qulonglong dlg = m_x.waitForWindow(QStringLiteral("^Options - Tavrel Quenor$"));
        if (dlg) m_x.xdotool({"windowactivate", "--sync", QString::number(dlg)});
        return dlg;
    }
    bool settingsClosed() const
    {
        return waitFor(
            [&] { return m_x.windows(QStringLiteral("^Options - Tavrel Quenor$")).isEmpty(); });
    }

    bool writeProfile(uint mask) const // as stored, 0x00BBGGRR
    {
        return writeStartProfile(m_x, kWindow, [mask](QSettings& s) {
            s.setValue("Parametres/FondCouleur", uint(mask));
            storeTestOpening(s);
        });
    }

    // The program's visible windows. The pop-up has no title to search for.
    QList<qulonglong> programWindows() const
    {
        QByteArray out;
        m_x.xdotool({"search", "--onlyvisible", "--class", "^tavrel$"}, &out);
        QList<qulonglong> ids;
        for (const QByteArray& line : out.split('\n'))
            if (!line.trimmed().isEmpty()) ids << line.trimmed().toULongLong();
        return ids;
    }

    // Whether the whole window, the window manager's frame included, stands centred on the
    // screen; waits for it, as the window may be centred again once framed. `frame` gets the
    // last rectangle seen.
    bool frameCentred(qulonglong id, QRect& frame) const
    {
        return waitFor(
            [&] {
                frame = m_x.frameRect(id);
                if (frame.isNull()) return false;
                return std::abs(2 * frame.left() + frame.width() - kScreenWidth) <= 1 &&
                       std::abs(2 * frame.top() + frame.height() - kScreenHeight) <= 1;
            },
            10000);
    }

    // Moves a window's inside to `to`, as a drag of its title bar would.
    bool moveWindow(qulonglong id, QPoint to) const
    {
        m_x.xdotool({"windowmove", "--sync", QString::number(id), QString::number(to.x()),
                     QString::number(to.y())});
        return waitFor([&] { return m_x.clientRect(id).topLeft() == to; }, 10000);
    }

    // Screen rectangle of a control of the settings window, from its place in dialog units;
    // the units follow from the window's size in units.
    static QRect dialogRect(const QRect& client, int x, int y, int cx, int cy)
    {
        int bx = 1, by = 1;
        while (bx < 64 && std::lround(double(SettingsDialog::kWidthDlu) * bx / 4) != client.width())
            ++bx;
        while (by < 64 &&
               std::lround(double(SettingsDialog::kHeightDlu) * by / 8) != client.height())
            ++by;
        auto px = [](int v, int base, int per) { return int(std::lround(double(v) * base / per)); };
        const QPoint tl(px(x, bx, 4), px(y, by, 8)), br(px(x + cx, bx, 4), px(y + cy, by, 8));
        return QRect(tl, br - QPoint(1, 1)).translated(client.topLeft());
    }

    // Screen rectangle of cell i of the pop-up at `popup`; the grid starts below the
    // automatic box, whose height follows from the window's.
    static QRect cellRect(const QRect& popup, int i)
    {
        const int box =
            (popup.height() - kColourRows * kCell - 2 * kPopupMargin) / 2 - 2 * kPopupMargin;
        return QRect(popup.left() + kPopupMargin + i % kColourColumns * kCell,
                     popup.top() + 2 * kPopupMargin + box + i / kColourColumns * kCell, kCell,
                     kCell);
    }
    // Which cells look hot (raised edge: bottom row darker than the top) and which look
    // chosen (sunken edge: top row darker), as "hot 17 chosen 13".
    static QString gridLook(const QImage& img, const QRect& popup)
    {
        QStringList hot, chosen;
        for (int i = 0; i < kColourCount; ++i) {
            const QRect c = cellRect(popup, i);
            const int top = qGray(img.pixel(c.center().x(), c.top()));
            const int bottom = qGray(img.pixel(c.center().x(), c.bottom()));
            if (bottom < top)
                hot << QString::number(i);
            else if (top < bottom)
                chosen << QString::number(i);
        }
        return QStringLiteral("hot %1 chosen %2").arg(hot.join(u','), chosen.join(u','));
    }
    // Polls the screen until the grid looks as expected; returns how it looked last.
    QString waitForLook(const QRect& popup, const QString& expected) const
    {
        QString look;
        waitFor(
            [&] {
                const QImage img = m_x.screenshot();
                look = img.isNull() ? QStringLiteral("no screenshot") : gridLook(img, popup);
                return look == expected;
            },
            10000);
        return look;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!exe().isEmpty(), "TAVREL_EXE names no program");
        QVERIFY2(m_x.start(), "no X server with a window manager");
        QVERIFY(startUnderneath(m_x, m_underneath, m_x.path(QStringLiteral("clicks.log"))));
        QVERIFY(writeProfile(0x00FF0000));
    }

    void escapeChangesNothingThenThicknessShowsAndIsStored()
    {
        App app;
        launch(app);
        if (QTest::currentTestFailed()) return;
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

        // Return on the first focus, the mask colour's button, is OK's: the settings close as
        // they were, no palette opens.
        QVERIFY(openSettings());
        m_x.key(QStringLiteral("Return"));
        QVERIFY2(settingsClosed(), "Return on the first focus did not close the settings window");
        QVERIFY(waitFor([&] {
            after = m_x.screenshot();
            return !after.isNull() && after.copy(panelRect) == before.copy(panelRect);
        }));

        // From the first focus (the mask colour), the thickness is two tabs on. A second
        // opening is centred with the frame the first one had.
        const qulonglong dlg = openSettings();
        QVERIFY(dlg);
        QRect frame;
        QVERIFY2(frameCentred(dlg, frame),
                 qPrintable(QStringLiteral("the window stands at %1").arg(describe(frame))));
        m_x.key(QStringLiteral("Tab Tab ctrl+a 1 5 Return"));
        QVERIFY2(settingsClosed(), "Enter did not take the settings");
        QVERIFY2(waitFor([&] {
                     after = m_x.screenshot();
                     return !after.isNull() && frameWidth(after) == 15;
                 }),
                 qPrintable(QStringLiteral("frame %1 px wide, not 15").arg(frameWidth(after))));
        QCOMPARE(after.pixel(panel(300, 100)), kMaskBlue);
        QCOMPARE(after.pixel(panel(100, 80)), kUnderneath); // the opening still shows below

        m_x.click(centreOf(&StripLayout::quitter));
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/BordureEpaisseur").toInt(), 15);
        // The font list was not touched: the face named by default stays, installed or not, and
        // as a default it stays out of the file.
        QVERIFY(!s.contains("Parametres/CaracteresPolice"));
        QCOMPARE(s.value("Parametres/CacheY").toInt(), 40); // the opening stays where it was
    }

    // The mask colour's pop-up, opened from its button wherever the settings window stands:
    // steps are "keys <names>" or "hover <cell>", the pop-up then ends by `ending` ("Return",
    // "Escape", "click" on the hot cell, or "elsewhere": another program's window activated).
    // The settings window then closes by `closing` ("OK" clicked, or "Return" on the colour
    // button, which keeps the focus). The button, the mask and the stored setting then all
    // show `result`.
    void maskColourPopup_data()
    {
        QTest::addColumn<QPoint>("dialogAt"); // client top-left; (-1, -1) where it opens
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<uint>("opening"); // the mask colour as stored, 0x00BBGGRR
        QTest::addColumn<int>("openingCell");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("hot");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<uint>("result"); // as stored

        // None hot -> Left: automatic box -> Up: more colours -> Up: 39 -> 31 -> 23 -> 15
        // -> Right: 16 (next row) -> 17 "Orange clair".
        QTest::newRow("arrow keys, Return")
            << QPoint(-1, -1) << Below << 0x00FF0000u << 13
            << QStringList{"keys Left Up Up Up Up Up Right Right"} << 17 << "Return"
            << "OK" << 0x005BADFFu;
        // The pointer rests on cells of the last row, so that the name tips that show below it
        // cover no cell.
        QTest::newRow("pointer, click; at the screen's right edge")
            << QPoint(1000, 300) << BelowShiftedLeft << 0x00009300u << 11
            << QStringList{"hover 38", "hover 33"} << 33 << "click"
            << "Return" << 0x008CB4D2u;
        // "Violet" stays though "Bleu pale" then "Bleu ciel" were hot.
        QTest::newRow("pointer and keys, Escape; near the bottom")
            << QPoint(200, 640) << Above << 0x00800080u << 22 << QStringList{"hover 37", "keys Up"}
            << 29 << "Escape"
            << "OK" << 0x00800080u;
        // The pop-up and its grab go with the activation; "Vert" stays.
        QTest::newRow("another program activated") << QPoint(-1, -1) << Below << 0x00009300u << 11
                                                   << QStringList{"hover 36"} << 36 << "elsewhere"
                                                   << "OK" << 0x00009300u;
    }

    void maskColourPopup()
    {
        QFETCH(QPoint, dialogAt);
        QFETCH(Placement, placement);
        QFETCH(uint, opening);
        QFETCH(int, openingCell);
        QFETCH(QStringList, steps);
        QFETCH(int, hot);
        QFETCH(QString, ending);
        QFETCH(QString, closing);
        QFETCH(uint, result);

        QVERIFY(writeProfile(opening));
        App app;
        launch(app);
        if (QTest::currentTestFailed()) return;
        const QPoint maskPoint = panel(300, 100); // outside the opening
        QVERIFY2(waitFor([&] {
                     const QImage img = m_x.screenshot();
                     return !img.isNull() && img.pixel(maskPoint) == storedColourPixel(opening);
                 }),
                 "the mask never showed in its stored colour");

        const qulonglong dlg = openSettings();
        QVERIFY2(dlg, "\"Réglages\" opened no settings window");
        QRect frame;
        QVERIFY2(frameCentred(dlg, frame),
                 qPrintable(QStringLiteral("the window stands at %1").arg(describe(frame))));
        const QRect centred = m_x.clientRect(dlg);
        QVERIFY(!centred.isEmpty());
        QRect inside = centred;
        if (dialogAt.x() >= 0) {
            QVERIFY(moveWindow(dlg, dialogAt));
            inside = m_x.clientRect(dlg);
        }
        // "Couleur du cache" button, 66 x 14 units at (104, 16); the swatch left of the arrow.
        const QRect button = dialogRect(inside, 104, 16, 66, 14);
        const QPoint swatch(button.left() + 6, button.center().y());
        QImage img;
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return !img.isNull() && img.pixel(swatch) == storedColourPixel(opening);
                 }),
                 "the mask colour's button does not show the mask colour");

        m_x.click(button.center());
        qulonglong popupId = 0;
        QVERIFY2(waitFor([&] {
                     for (qulonglong id : programWindows())
                         if (id != m_win && id != dlg) popupId = id;
                     return popupId != 0;
                 }),
                 "the button opened no pop-up");
        const QRect popup = m_x.clientRect(popupId);
        QVERIFY(!popup.isEmpty());
        switch (placement) {
        case Below:
            QCOMPARE(popup.topLeft(), QPoint(button.left(), button.bottom() + 1));
            break;
        case BelowShiftedLeft:
            QCOMPARE(popup.top(), button.bottom() + 1);
            QVERIFY(popup.left() < button.left());
            QCOMPARE(popup.left() + popup.width(), kScreenWidth);
            break;
        case Above:
            QCOMPARE(popup.bottomLeft(), QPoint(button.left(), button.top() - 1));
            break;
        }
        const QString opened = QStringLiteral("hot  chosen %1").arg(openingCell);
        QCOMPARE(waitForLook(popup, opened), opened);
        img = m_x.screenshot();
        for (int i = 0; i < kColourCount; ++i)
            QVERIFY2(img.pixel(cellRect(popup, i).center()) ==
                         g_colourTable[size_t(i)].colour.rgb(),
                     qPrintable(QStringLiteral("cell %1 is not \"%2\"")
                                    .arg(i)
                                    .arg(QString::fromUtf8(g_colourTable[size_t(i)].name))));
        // The pop-up has the keyboard once it is the active window.
        QVERIFY(waitFor([&] {
            QByteArray out;
            return m_x.xdotool({"getactivewindow"}, &out) && out.trimmed().toULongLong() == popupId;
        }));

        for (const QString& step : steps) {
            if (step.startsWith(QStringLiteral("keys "))) {
                m_x.key(step.mid(5));
            } else {
                const int cell = step.mid(6).toInt();
                m_x.moveMouse(cellRect(popup, cell).center());
                const QString look = QStringLiteral("hot %1 chosen %2").arg(cell).arg(openingCell);
                QCOMPARE(waitForLook(popup, look), look);
            }
        }
        const QString look = QStringLiteral("hot %1 chosen %2").arg(hot).arg(openingCell);
        QCOMPARE(waitForLook(popup, look), look);

        if (ending == QStringLiteral("click")) {
            m_x.click(cellRect(popup, hot).center());
        } else if (ending == QStringLiteral("elsewhere")) {
            const qulonglong other = m_x.waitForWindow(QStringLiteral("^Underneath recorder$"));
            QVERIFY(other);
            QVERIFY(m_x.xdotool({"windowactivate", "--sync", QString::number(other)}));
        } else {
            m_x.key(ending);
        }
        QVERIFY2(waitFor([&] { return !programWindows().contains(popupId); }),
                 "the pop-up stayed open");
        // Back to the settings window, which the other window may cover now.
        if (ending == QStringLiteral("elsewhere"))
            QVERIFY(m_x.xdotool({"windowactivate", "--sync", QString::number(dlg)}));
        QVERIFY2(!m_x.windows(QStringLiteral("^Options - Tavrel Quenor$")).isEmpty(),
                 "the settings window closed with the pop-up");
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return !img.isNull() && img.pixel(swatch) == storedColourPixel(result);
                 }),
                 qPrintable(QStringLiteral("the button shows %1, not %2")
                                .arg(img.pixel(swatch) & 0xFFFFFF, 6, 16, QChar(u'0'))
                                .arg(storedColourPixel(result) & 0xFFFFFF, 6, 16, QChar(u'0'))));

        if (closing == QStringLiteral("Return")) {
            m_x.key(QStringLiteral("Return"));
            QVERIFY2(settingsClosed(), "Return did not close the settings window");
        } else {
            // OK, 50 x 14 units at (309, 264) at the bottom right, once the window is back where
            // it is seen whole.
            if (inside != centred) QVERIFY(moveWindow(dlg, centred.topLeft()));
            m_x.click(dialogRect(centred, 309, 264, 50, 14).center());
            QVERIFY2(settingsClosed(), "OK did not close the settings window");
        }
        QVERIFY2(waitFor([&] {
                     img = m_x.screenshot();
                     return !img.isNull() && img.pixel(maskPoint) == storedColourPixel(result);
                 }),
                 "the mask is not painted in the colour taken");
        QCOMPARE(img.pixel(panel(100, 80)), kUnderneath); // the opening still shows below

        m_x.click(centreOf(&StripLayout::quitter));
        QVERIFY2(app.waitForExit(), "\"Quitter\" did not close the program");
        QSettings s(m_x.profilePath(), QSettings::IniFormat);
        QCOMPARE(s.value("Parametres/FondCouleur").toUInt(), result);
    }

    void cleanupTestCase()
    {
        m_underneath.kill();
        m_x.stop();
    }
};

TAVREL_E2E_MAIN(TestE2ESettings)
#include "tst_e2e_settings.moc"
