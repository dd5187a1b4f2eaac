// Colour button and palette pop-up: brightness rule, layout and keyboard tables, painting of
// the swatch, and the notifications a parent window sees.
#include "options/colourbutton.h"
#include "options/colourpalette.h"
#include "testmain.h"

#include <QColorDialog>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

// Exercises the colour button and its palette pop-up at two levels: free functions for brightness,
// layout, hit testing and key targets run against data tables, and a live button is driven by
// synthetic mouse and key events. In the live tests a click opens the pop-up, hovers and keys
// change its hot entry, and the signals that follow are collected in order by the parent window.
// Window and button are rebuilt for each data row, so no notes carry over. The macro makes the
// palette entry a meta-type, which QTest::addColumn and QFETCH need.
Q_DECLARE_METATYPE(PaletteEntry)

namespace QTest
{
// QCOMPARE calls this to print an entry when a comparison fails. The text must come from qstrdup,
// since QtTest releases it with delete[]; a string literal returned directly would be freed as
// heap memory.
template <> char* toString(const PaletteEntry& e)
{
    switch (e.kind) {
    case PaletteEntry::Kind::Cell:
        return qstrdup(QByteArray("cell " + QByteArray::number(e.cell)).constData());
    case PaletteEntry::Kind::Automatic:
        return qstrdup("automatic");
    case PaletteEntry::Kind::MoreColours:
        return qstrdup("more colours");
    case PaletteEntry::Kind::None:
        break;
    }
    return qstrdup("none");
}
} // namespace QTest

namespace
{
constexpr PaletteEntry cell(int index)
{
    return PaletteEntry::colourCell(index);
}
constexpr PaletteEntry kAutomatic = PaletteEntry::automatic();
constexpr PaletteEntry kMoreColours = PaletteEntry::moreColours();
constexpr PaletteEntry kNoEntry;

// What a colour button told, in order.
enum Told { Opened, Tracked, Closed, Accepted, Cancelled };
// told is an int rather than a Told because endings and moreColours build notes from an int
// outcome, and a braced initialiser doesn't convert an int to an enum. Going the other way, from
// Told to int, is allowed.
struct Note {
    int told;
    QColor colour;
    bool operator==(const Note&) const = default;
};

// A parent window that records every signal of a colour button.
class Recorder : public QWidget
{
public:
    QList<Note> notes;
    void listenTo(ColourButton* button)
    {
        // Builds one slot per signal: the outer lambda fixes which value of Told to store, the
        // inner one receives the colour. told is captured by copy because the inner lambda is
        // still called long after listenTo has returned.
        const auto record = [this](Told told) {
            return [this, told](const QColor& colour) { notes.append({told, colour}); };
        };
        connect(button, &ColourButton::popupOpened, this, record(Opened));
        connect(button, &ColourButton::colourTracked, this, record(Tracked));
        connect(button, &ColourButton::popupClosed, this, record(Closed));
        connect(button, &ColourButton::colourAccepted, this, record(Accepted));
        connect(button, &ColourButton::colourCancelled, this, record(Cancelled));
    }
};

QPoint centreOf(const QRect& r)
{
    return r.center();
}
} // namespace

class TestColourButton : public QObject
{
    Q_OBJECT

    Recorder* m_parent = nullptr;
    ColourButton* m_button = nullptr;

    ColourPalette* openPopup(const QColor& colour)
    {
        // Set before the click, because the pop-up takes its chosen entry and its opening colour,
        // the one handed back on cancel, from what the button holds when it opens.
        m_button->setColour(colour);
        QTest::mouseClick(m_button, Qt::LeftButton);
        return m_button->popup();
    }
    // Sent straight to the pop-up: the pointer may already stand at that screen point.
    void hover(ColourPalette* popup, PaletteEntry entry)
    {
        const QPoint at = centreOf(popup->popupLayout().entryRect(entry));
        // No button is held in this event: it is a plain hover, not a drag. sendEvent delivers it
        // at once, so callers can check the hot entry and the notes straight away.
        QMouseEvent move(QEvent::MouseMove, at, popup->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(popup, &move);
    }

private slots:
    // QtTest calls this before every data row, not once per test function, so each row starts with
    // an empty notes list, a closed pop-up and the button's initial colour.
    void init()
    {
        m_parent = new Recorder;
        m_parent->setGeometry(100, 100, 300, 100);
        m_button = new ColourButton(QStringLiteral("Fond"), m_parent);
        m_parent->listenTo(m_button);
        m_button->setGeometry(10, 10, 99, 23);
        m_parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_parent));
    }
    // Runs after a failed row too. A failing QCOMPARE returns from the test at once, so a delete
    // at the end of a test body would be skipped.
    void cleanup()
    {
        delete m_parent;
        m_parent = nullptr;
        m_button = nullptr;
    }

    // The expected values are the largest channel as a whole percentage of 255, rounded down: 178
    // * 100 / 255 = 69.8 gives 69, 179 gives 70.2 and so 70, 0x8B (139) gives 54.5 and so 54.
    // Rounding to nearest would turn 178 into 70 and move it across the threshold.
    void brightnessRule_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("expected");
        QTest::newRow("red 178 just below the threshold") << QColor(178, 0, 0) << 69;
        QTest::newRow("blue 179 reaches it") << QColor(0, 0, 179) << 70;
        QTest::newRow("largest byte counts, not the sum") << QColor(100, 178, 50) << 69;
        QTest::newRow("automatic counts as black") << kAutomaticColour << 0;
        QTest::newRow("black") << QColor(0, 0, 0) << 0;
        QTest::newRow("white") << QColor(255, 255, 255) << 100;
        QTest::newRow("Bleu fonce") << QColor(0, 0, 0x8B) << 54;
    }
    void brightnessRule()
    {
        QFETCH(QColor, colour);
        QFETCH(int, expected);
        QCOMPARE(brightness(colour), expected);
    }

    // All rows use a 1280 x 800 screen, a margin of 2 and a button 23 high. The grid sets the
    // width: 8 cells of 18 plus two margins is 148. At y 700 the pop-up would end at 858, so it
    // goes up by its own height and the button's: 700 - 158 - 23 = 519. At x 1200 it would end at
    // 1348, so it is pushed back to 1280 - 148 = 1132.
    void layout_data()
    {
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<QRect>("window");
        QTest::newRow("room below") << QPoint(100, 100) << 80 << QRect(100, 100, 148, 158);
        QTest::newRow("bottom edge: above the button")
            << QPoint(100, 700) << 80 << QRect(100, 519, 148, 158);
        QTest::newRow("right edge: shifted left")
            << QPoint(1200, 100) << 80 << QRect(1132, 100, 148, 158);
        QTest::newRow("left edge: shifted right")
            << QPoint(-50, 100) << 80 << QRect(0, 100, 148, 158);
        QTest::newRow("wide caption widens it")
            << QPoint(100, 100) << 200 << QRect(100, 100, 204, 158);
    }
    void layout()
    {
        QFETCH(QPoint, topLeft);
        QFETCH(int, textWidth);
        QFETCH(QRect, window);
        const PopupLayout l = layoutPopup(topLeft, textWidth, 16, 2, QRect(0, 0, 1280, 800), 23);
        QCOMPARE(l.window, window);
        QCOMPARE(l.boxHeight, 28);
        QCOMPARE(l.height, 158);
        QCOMPARE(l.defaultBox, QRect(2, 2, l.width - 4, 28));
        QCOMPARE(l.customBox, QRect(2, 126, l.width - 4, 28));
        QCOMPARE(l.cell(0), QRect(2, 32, 18, 18));
        // Entry 39 is row 4, column 7: x = 2 + 7 * 18 = 128 and y = 32 + 4 * 18 = 104. A wide
        // caption doesn't move it.
        QCOMPARE(l.cell(39), QRect(128, 104, 18, 18));
        // Every cell centre hits its own cell; the boxes hit themselves.
        for (int i = 0; i < kColourCount; ++i)
            QCOMPARE(popupEntryAt(l, centreOf(l.cell(i))), std::optional(cell(i)));
        QCOMPARE(popupEntryAt(l, centreOf(l.defaultBox)), std::optional(kAutomatic));
        QCOMPARE(popupEntryAt(l, centreOf(l.customBox)), std::optional(kMoreColours));
        QCOMPARE(popupEntryAt(l, QPoint(l.width + 40, 60)), std::nullopt);
        QCOMPARE(popupEntryAt(l, QPoint(60, l.height + 40)), std::nullopt);
    }

    void boxSizeFloor()
    {
        QCOMPARE(popupBoxSize(2), 18);
        QCOMPARE(popupBoxSize(6), 19); // 18 - 12 - 2 leaves no swatch: 2 * 6 + 7
    }

    // The 40 cells form 5 rows of 8, with Automatic before them and More colours after them, and
    // the keys walk this as a ring. Up and Down move by 8 inside the grid: 3 goes to 11, while 35
    // + 8 = 43 is past cell 39 and leaves for More colours. Left and Right move by 1 and pay no
    // heed to row ends.
    void keys_data()
    {
        QTest::addColumn<PaletteEntry>("hot");
        QTest::addColumn<int>("key");
        QTest::addColumn<PaletteEntry>("target");
        QTest::newRow("down from the last row") << cell(35) << int(Qt::Key_Down) << kMoreColours;
        QTest::newRow("down from more colours") << kMoreColours << int(Qt::Key_Down) << kAutomatic;
        QTest::newRow("down from automatic") << kAutomatic << int(Qt::Key_Down) << cell(0);
        QTest::newRow("down in the grid") << cell(3) << int(Qt::Key_Down) << cell(11);
        QTest::newRow("down with nothing hot") << kNoEntry << int(Qt::Key_Down) << kMoreColours;
        QTest::newRow("up from the first row") << cell(3) << int(Qt::Key_Up) << kAutomatic;
        // Coming back from below enters at the last cell, whichever column was left: 35 goes down
        // to More colours, and Up from there gives 39, not 35.
        QTest::newRow("up from more colours") << kMoreColours << int(Qt::Key_Up) << cell(39);
        QTest::newRow("up from automatic") << kAutomatic << int(Qt::Key_Up) << kMoreColours;
        QTest::newRow("up with nothing hot") << kNoEntry << int(Qt::Key_Up) << kAutomatic;
        QTest::newRow("right in a row") << cell(7) << int(Qt::Key_Right) << cell(8);
        QTest::newRow("right wraps to next row") << cell(15) << int(Qt::Key_Right) << cell(16);
        QTest::newRow("right from cell 39") << cell(39) << int(Qt::Key_Right) << kMoreColours;
        QTest::newRow("right from automatic") << kAutomatic << int(Qt::Key_Right) << cell(0);
        QTest::newRow("right from more colours")
            << kMoreColours << int(Qt::Key_Right) << kAutomatic;
        QTest::newRow("right with nothing hot") << kNoEntry << int(Qt::Key_Right) << kMoreColours;
        QTest::newRow("left in a row") << cell(8) << int(Qt::Key_Left) << cell(7);
        QTest::newRow("left from cell 0") << cell(0) << int(Qt::Key_Left) << kAutomatic;
        QTest::newRow("left from automatic") << kAutomatic << int(Qt::Key_Left) << kMoreColours;
        QTest::newRow("left from more colours") << kMoreColours << int(Qt::Key_Left) << cell(39);
        QTest::newRow("left with nothing hot") << kNoEntry << int(Qt::Key_Left) << kAutomatic;
    }
    void keys()
    {
        QFETCH(PaletteEntry, hot);
        QFETCH(int, key);
        QFETCH(PaletteEntry, target);
        QCOMPARE(popupKeyTarget(hot, key), std::optional(target));
        QCOMPARE(popupKeyTarget(hot, Qt::Key_A), std::nullopt);
    }

    void chosenEntry()
    {
        QCOMPARE(chosenEntryFor(QColor(255, 0, 0)), cell(16));
        QCOMPARE(chosenEntryFor(kAutomaticColour), kAutomatic);
        QCOMPARE(chosenEntryFor(QColor(0x56, 0x34, 0x12)), kMoreColours);
        ColourPalette* popup = openPopup(QColor(255, 0, 0));
        QVERIFY(popup);
        QCOMPARE(popup->chosenEntry(), cell(16));
        QCOMPARE(popup->size(), QSize(popup->popupLayout().width, popup->popupLayout().height));
        // Below the button, at its left edge.
        QCOMPARE(popup->geometry().topLeft(), m_button->mapToGlobal(QPoint(0, m_button->height())));
        QTest::keyClick(popup, Qt::Key_Escape);
    }

    // The caption follows the brightness rule: 0x8B gives 54, under 70, so white; blue 255 gives
    // 100, so dark. Automatic counts as 0 and gets a white caption although the swatch is filled
    // with the button face.
    void swatchPainting_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("whiteCaption");
        QTest::newRow("dark swatch, white caption") << QColor(0, 0, 0x8B) << true;
        QTest::newRow("bright swatch, dark caption") << QColor(0, 0, 255) << false;
        QTest::newRow("automatic: button face, white caption") << kAutomaticColour << true;
    }
    void swatchPainting()
    {
        QFETCH(QColor, colour);
        QFETCH(bool, whiteCaption);
        m_button->setColour(colour);
        m_parent->setFocus(); // no focus rectangle
        const QImage img = m_button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect s = colourButtonSwatch(m_button->width(), m_button->height());
        const QColor fill = colour.isValid() ? colour : m_button->palette().color(QPalette::Button);
        QCOMPARE(QColor(img.pixel(s.topLeft())), fill);
        QCOMPARE(QColor(img.pixel(s.bottomRight())), fill);
        // The caption's pixels (antialiased) all lie on the caption colour's side of the fill.
        const int fillSum = fill.red() + fill.green() + fill.blue();
        // An antialiased caption pixel is a blend of the fill and the caption colour. Blending
        // with white can only raise the channel sum, and blending with a dark colour lowers it, so
        // the count on the wrong side has to be zero.
        int lighter = 0, darker = 0;
        for (int y = s.top(); y <= s.bottom(); ++y)
            for (int x = s.left(); x <= s.right(); ++x) {
                const QColor c(img.pixel(x, y));
                const int sum = c.red() + c.green() + c.blue();
                if (sum > fillSum) ++lighter;
                if (sum < fillSum) ++darker;
            }
        // Keeps the next check from passing on a button with no caption drawn.
        QVERIFY(lighter + darker > 20);
        QCOMPARE(whiteCaption ? darker : lighter, 0);

        // With the focus, every other pixel of the rectangle one pixel inside the swatch is
        // inverted; all else, swatch and caption, stays exactly as it was.
        m_parent->activateWindow();
        // Keyboard focus reaches a widget only in the active window; without this wait hasFocus
        // could still be false.
        QVERIFY(QTest::qWaitForWindowActive(m_parent));
        m_button->setFocus();
        QVERIFY(m_button->hasFocus());
        const QImage focused = m_button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect ring = s.adjusted(1, 1, -1, -1);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const bool onRing = ring.contains(x, y) && (x == ring.left() || x == ring.right() ||
                                                            y == ring.top() || y == ring.bottom());
                // The parity counts from the ring's own top-left corner: offset (0, 0) is
                // inverted, (1, 0) and (0, 1) are not, (2, 0) and (0, 2) are again. Adding both
                // offsets keeps the alternation unbroken round the corners.
                const bool dot = onRing && (x - ring.left() + y - ring.top()) % 2 == 0;
                // The mask flips the three colour bytes and leaves alpha alone: 0xFF00008B becomes
                // 0xFFFFFF74.
                const QRgb expected = dot ? img.pixel(x, y) ^ 0x00FFFFFF : img.pixel(x, y);
                QVERIFY2(focused.pixel(x, y) == expected,
                         qPrintable(QStringLiteral("(%1, %2) is %3, not %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(focused.pixel(x, y), 8, 16)
                                        .arg(expected, 8, 16)));
            }
    }

    // Follows one complete cancel through the notes list: index 0 is the opening, 1 and 2 the two
    // hovers, 3 and 4 the ending, which is why the slices start at 1 and 3.
    void hoverThenEscapeCancels()
    {
        const QColor white(255, 255, 255);
        ColourPalette* popup = openPopup(white);
        QVERIFY(popup && m_button->isPopupOpen());
        QCOMPARE(m_parent->notes, (QList<Note>{{Opened, white}}));
        hover(popup, cell(0));
        hover(popup, cell(1));
        QCOMPARE(m_parent->notes.mid(1),
                 (QList<Note>{{Tracked, QColor(0, 0, 0)}, {Tracked, QColor(0xA5, 0x2A, 0x00)}}));
        QCOMPARE(m_button->colour(), white); // tracking never changes it
        QCOMPARE(popup->hotEntry(), cell(1));
        // Taken while the pop-up is alive. Once Escape is sent, popup may dangle and only the
        // guard can be asked about it; the QTRY_VERIFY below runs the event loop until the object
        // is gone.
        const QPointer<ColourPalette> guard(popup);
        QTest::keyClick(popup, Qt::Key_Escape);
        QCOMPARE(m_parent->notes.mid(3), (QList<Note>{{Closed, white}, {Cancelled, white}}));
        QVERIFY(!m_button->isPopupOpen());
        QCOMPARE(m_button->colour(), white);
        QTRY_VERIFY(guard.isNull()); // deletes itself
    }

    void endings_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QColor>("colour");
        const QColor brown(0xA5, 0x2A, 0x00), opening(0x56, 0x34, 0x12);
        QTest::newRow("release inside accepts the hot cell")
            << "release-in" << int(Accepted) << brown;
        QTest::newRow("release outside cancels") << "release-out" << int(Cancelled) << opening;
        QTest::newRow("Return accepts") << "return" << int(Accepted) << brown;
        QTest::newRow("Space accepts") << "space" << int(Accepted) << brown;
        QTest::newRow("losing the application cancels")
            << "deactivate" << int(Cancelled) << opening;
        QTest::newRow("Automatique hands back automatic")
            << "automatic" << int(Accepted) << kAutomaticColour;
    }
    // The hover makes an entry hot before the ending is triggered, and the release position only
    // decides between inside and outside. At (1, 1), in the margin, there is no entry, and the hot
    // one is still accepted.
    void endings()
    {
        QFETCH(QString, how);
        QFETCH(int, outcome);
        QFETCH(QColor, colour);
        ColourPalette* popup = openPopup(QColor(0x56, 0x34, 0x12));
        QVERIFY(popup);
        QCOMPARE(popup->chosenEntry(), kMoreColours);
        hover(popup, how == u"automatic" ? kAutomatic : cell(1));
        if (how == u"release-in" || how == u"automatic")
            QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(1, 1)); // margin: still inside
        else if (how == u"release-out")
            QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(-5, popup->height() + 5));
        else if (how == u"return")
            QTest::keyClick(popup, Qt::Key_Return);
        else if (how == u"space")
            QTest::keyClick(popup, Qt::Key_Space);
        else if (how == u"deactivate")
            // What the application says when another program's window takes the activation.
            emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        // Opened and Tracked come first, so there are at least two notes and the start index can't
        // be negative.
        const QList<Note> tail = m_parent->notes.mid(m_parent->notes.size() - 2);
        QCOMPARE(tail, (QList<Note>{{Closed, colour}, {outcome, colour}}));
        QCOMPARE(m_button->colour(), colour);
        QVERIFY(!m_button->isPopupOpen());
    }

    // Opens on black and walks Down to More colours, Automatic and cell 0, Right to cell 1, then
    // Up to Automatic and More colours. At the end two colours differ: the last Tracked note tells
    // the opening black, while the result is still the automatic colour from the entry before.
    void keyboardTracking()
    {
        ColourPalette* popup = openPopup(QColor(0, 0, 0));
        QVERIFY(popup);
        QTest::keyClick(popup, Qt::Key_Down); // nothing hot: more colours
        QCOMPARE(popup->hotEntry(), kMoreColours);
        QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->hotEntry(), kAutomatic);
        QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->hotEntry(), cell(0));
        QTest::keyClick(popup, Qt::Key_Right);
        QCOMPARE(popup->hotEntry(), cell(1));
        // More colours reports the opening colour and leaves the result alone.
        QTest::keyClick(popup, Qt::Key_Up);
        QCOMPARE(popup->hotEntry(), kAutomatic);
        QCOMPARE(popup->resultColour(), kAutomaticColour);
        QTest::keyClick(popup, Qt::Key_Up);
        QCOMPARE(popup->hotEntry(), kMoreColours);
        QCOMPARE(popup->resultColour(), kAutomaticColour);
        QCOMPARE(m_parent->notes.last(), (Note{Tracked, QColor(0, 0, 0)}));
        QTest::keyClick(popup, Qt::Key_Escape);
    }

    void moreColours_data()
    {
        QTest::addColumn<bool>("acceptDialog");
        QTest::newRow("colour dialog cancelled") << false;
        QTest::newRow("colour dialog accepted") << true;
    }
    // The Return key opens a modal dialog whose event loop runs inside keyClick, so nothing after
    // that line executes until the dialog ends. A timer started beforehand has to end it from
    // within; started later, the test would hang.
    void moreColours()
    {
        QFETCH(bool, acceptDialog);
        ColourPalette* popup = openPopup(QColor(255, 0, 0));
        QVERIFY(popup);
        hover(popup, kMoreColours);
        bool seen = false;
        // Ends the colour dialog from inside its own modal loop.
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&]() {
            auto* dlg = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            poll.stop();
            seen = true;
            if (acceptDialog) {
                dlg->setCurrentColor(QColor(10, 20, 30));
                dlg->accept();
            } else {
                dlg->reject();
            }
        });
        poll.start();
        QTest::keyClick(popup, Qt::Key_Return);
        QVERIFY(seen);
        const QColor expected = acceptDialog ? QColor(10, 20, 30) : QColor(255, 0, 0);
        const int outcome = acceptDialog ? Accepted : Cancelled;
        QCOMPARE(m_parent->notes.mid(m_parent->notes.size() - 2),
                 (QList<Note>{{Closed, expected}, {outcome, expected}}));
        QCOMPARE(m_button->colour(), expected);
    }

    void tooltips()
    {
        ColourPalette* popup = openPopup(QColor(0, 0, 0));
        QVERIFY(popup);
        const QPoint inCell8 = centreOf(popup->popupLayout().cell(8));
        QCOMPARE(popup->toolTipAt(inCell8), QStringLiteral("Rouge focné"));
        QCOMPARE(popup->toolTipAt(centreOf(popup->popupLayout().defaultBox)), QString());
        QHelpEvent help(QEvent::ToolTip, inCell8, popup->mapToGlobal(inCell8));
        QCoreApplication::sendEvent(popup, &help);
        QCOMPARE(QToolTip::text(), QStringLiteral("Rouge focné"));
        QToolTip::hideText();
        QTest::keyClick(popup, Qt::Key_Escape);
    }

    void paletteTable()
    {
        // The names are the tooltips and are kept exactly, accents and all.
        QCOMPARE(QString::fromUtf8(g_colourTable[2].name), QStringLiteral("Vert Olive foncé"));
        QCOMPARE(QString::fromUtf8(g_colourTable[19].name), QStringLiteral("Vert océan"));
        QCOMPARE(g_colourTable[1].colour, QColor(0xA5, 0x2A, 0x00));
        QCOMPARE(g_colourTable[39].colour, QColor(0xFF, 0xFF, 0xFF));
        // A QSet drops repeats, so its size equals kColourCount only when no two entries share a
        // colour. chosenEntryFor depends on this: a colour in two cells would not say which one to
        // mark.
        QSet<QRgb> distinct;
        for (const auto& e : g_colourTable)
            distinct.insert(e.colour.rgb());
        QCOMPARE(distinct.size(), kColourCount);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated meta-object code has to be
// included below; without it the linker finds no meta-object.
TAVREL_TEST_MAIN(TestColourButton)
#include "tst_colourbutton.moc"
