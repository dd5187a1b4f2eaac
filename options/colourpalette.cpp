/*
 * Lays out, paints and runs the pop-up that a colour is picked from. The constructor measures the
 * captions, places the window, shows it and grabs the input; pointer moves and arrow keys then go
 * through popupEntryAt() or popupKeyTarget() to changeHot(), which records the hot entry and the
 * colour it stands for. A left release or a key ends the run through endWithAccept() or
 * endWithCancel(), which release the input, emit the outcome and call finish(). PopupLayout is
 * shared by painting, hit testing and tooltips, so a change of its geometry reaches all three.
 */
#include "options/colourpalette.h"

#include "core/fontfit.h"
#include "core/geometry.h"
#include "core/screens.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <qdrawutil.h>

// The position in the table is the cell index, read row by row with 8 to a row: entry 8 starts the
// second row and entry 39 is the bottom right cell. Moving an entry therefore moves its swatch and
// changes what the arrow keys reach from it. Keep 40 entries: a shorter list still compiles and
// leaves cells with an invalid colour and a null name. The translation context must stay the class
// name, because toolTipAt() looks the names up with the class's tr().
const std::array<ColourTableEntry, kColourCount> g_colourTable = {{
    {QColor(0x00, 0x00, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Noir")},
    {QColor(0xA5, 0x2A, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Marron")},
    {QColor(0x00, 0x40, 0x40), QT_TRANSLATE_NOOP("ColourPalette", "Vert Olive foncé")},
    {QColor(0x00, 0x55, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Vert foncé")},
    {QColor(0x00, 0x00, 0x5E), QT_TRANSLATE_NOOP("ColourPalette", "Bleu marine foncé")},
    {QColor(0x00, 0x00, 0x8B), QT_TRANSLATE_NOOP("ColourPalette", "Bleu foncé")},
    {QColor(0x4B, 0x00, 0x82), QT_TRANSLATE_NOOP("ColourPalette", "Indigo")},
    {QColor(0x28, 0x28, 0x28), QT_TRANSLATE_NOOP("ColourPalette", "Gris foncé")},
    {QColor(0x8B, 0x00, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Rouge focné")},
    {QColor(0xFF, 0x68, 0x20), QT_TRANSLATE_NOOP("ColourPalette", "Orange")},
    {QColor(0x8B, 0x8B, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Jaune foncé")},
    {QColor(0x00, 0x93, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Vert")},
    {QColor(0x38, 0x8E, 0x8E), QT_TRANSLATE_NOOP("ColourPalette", "Bleu marine")},
    {QColor(0x00, 0x00, 0xFF), QT_TRANSLATE_NOOP("ColourPalette", "Bleu")},
    {QColor(0x7B, 0x7B, 0xC0), QT_TRANSLATE_NOOP("ColourPalette", "Bleu-gris")},
    {QColor(0x66, 0x66, 0x66), QT_TRANSLATE_NOOP("ColourPalette", "Gris 40%")},
    {QColor(0xFF, 0x00, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Rouge")},
    {QColor(0xFF, 0xAD, 0x5B), QT_TRANSLATE_NOOP("ColourPalette", "Orange clair")},
    {QColor(0x32, 0xCD, 0x32), QT_TRANSLATE_NOOP("ColourPalette", "Vert citron")},
    {QColor(0x3C, 0xB3, 0x71), QT_TRANSLATE_NOOP("ColourPalette", "Vert océan")},
    {QColor(0x7F, 0xFF, 0xD4), QT_TRANSLATE_NOOP("ColourPalette", "Bleu eau")},
    {QColor(0x7D, 0x9E, 0xC0), QT_TRANSLATE_NOOP("ColourPalette", "Bleu clair")},
    {QColor(0x80, 0x00, 0x80), QT_TRANSLATE_NOOP("ColourPalette", "Violet")},
    {QColor(0x7F, 0x7F, 0x7F), QT_TRANSLATE_NOOP("ColourPalette", "Gris 50%")},
    {QColor(0xFF, 0xC0, 0xCB), QT_TRANSLATE_NOOP("ColourPalette", "Rose")},
    {QColor(0xFF, 0xD7, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Or")},
    {QColor(0xFF, 0xFF, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Jaune")},
    {QColor(0x00, 0xFF, 0x00), QT_TRANSLATE_NOOP("ColourPalette", "Vert vif")},
    {QColor(0x40, 0xE0, 0xD0), QT_TRANSLATE_NOOP("ColourPalette", "Turquoise")},
    {QColor(0xC0, 0xFF, 0xFF), QT_TRANSLATE_NOOP("ColourPalette", "Bleu ciel")},
    {QColor(0x48, 0x00, 0x48), QT_TRANSLATE_NOOP("ColourPalette", "Prune")},
    {QColor(0xC0, 0xC0, 0xC0), QT_TRANSLATE_NOOP("ColourPalette", "Gris clair")},
    {QColor(0xFF, 0xE4, 0xE1), QT_TRANSLATE_NOOP("ColourPalette", "Rose clair")},
    {QColor(0xD2, 0xB4, 0x8C), QT_TRANSLATE_NOOP("ColourPalette", "Brun clair")},
    {QColor(0xFF, 0xFF, 0xE0), QT_TRANSLATE_NOOP("ColourPalette", "Jaune clair")},
    {QColor(0x98, 0xFB, 0x98), QT_TRANSLATE_NOOP("ColourPalette", "Vert pale")},
    {QColor(0xAF, 0xEE, 0xEE), QT_TRANSLATE_NOOP("ColourPalette", "Turquoise pale")},
    {QColor(0x68, 0x83, 0x8B), QT_TRANSLATE_NOOP("ColourPalette", "Bleu pale")},
    {QColor(0xE6, 0xE6, 0xFA), QT_TRANSLATE_NOOP("ColourPalette", "Lavande")},
    {QColor(0xFF, 0xFF, 0xFF), QT_TRANSLATE_NOOP("ColourPalette", "Blanc")},
}};

namespace
{
// The spacing unit: the width of a window edge at 96 dpi.
constexpr int kMargin = 2;
// Usual side of a cell; popupBoxSize() gives a larger one when the margins would eat up the
// swatch.
constexpr int kBoxSize = 18;
// Caption font cell height, in pixels.
constexpr int kCaptionHeight = 16;

// r less d pixels on every side; a null rectangle when nothing is left.
QRect inset(const QRect& r, int d)
{
    // isEmpty() also covers edges that have met or crossed: a side of 18 less 9 at both ends
    // leaves nothing.
    const QRect i = r.adjusted(d, d, -d, -d);
    return i.isEmpty() ? QRect() : i;
}
} // namespace

PaletteEntry chosenEntryFor(const QColor& colour)
{
    // Tested before the table so that automatic gets its own box and is not compared with the
    // cells.
    if (isAutomatic(colour)) return PaletteEntry::automatic();
    for (int i = 0; i < kColourCount; ++i)
        if (sameColour(g_colourTable[size_t(i)].colour, colour)) return PaletteEntry::colourCell(i);
    // A near miss ends here as well: 0xFF0000 is cell 16, but 0xFE0000 is not in the table and
    // marks the more-colours box.
    return PaletteEntry::moreColours();
}

// The swatch is what remains after a margin and a one-pixel edge on both sides. With a margin of 2
// that is 18 - 4 - 2 = 12, so 18 stands; with 6 it would be 4, so the side becomes 2 * 6 + 7 = 19,
// which leaves a swatch of 5.
int popupBoxSize(int margin)
{
    // Keep room for a visible swatch inside the cell's edges.
    return kBoxSize - 2 * margin - 2 < 5 ? 2 * margin + 7 : kBoxSize;
}

// The grid starts one margin below the automatic box. With a margin of 2, cells of 18 and a box
// height of 28, cell 0 is at (2, 32); cell 39 is row 4, column 7, at (128, 104). The index is not
// checked here, so callers keep it within the table.
QRect PopupLayout::cell(int index) const
{
    const int row = index / kColourColumns, column = index % kColourColumns;
    const int left = margin + column * boxSize;
    const int top = margin + row * boxSize + boxHeight + margin;
    return QRect(left, top, boxSize, boxSize);
}

// The null rectangle for no entry intersects nothing and contains no point, so callers may pass
// such an entry on.
QRect PopupLayout::entryRect(PaletteEntry entry) const
{
    if (entry == PaletteEntry::automatic()) return defaultBox;
    if (entry == PaletteEntry::moreColours()) return customBox;
    if (entry.isCell()) return cell(entry.cell);
    return QRect();
}

// Works in client coordinates first, then moves the window as a whole, so the boxes and cells need
// no correction when it is shifted. The result depends on the arguments alone.
PopupLayout layoutPopup(QPoint topLeft, int textWidth, int textHeight, int margin,
                        const QRect& screen, int buttonHeight)
{
    PopupLayout l;
    const int m = margin, b = popupBoxSize(margin);
    l.margin = m;
    l.boxSize = b;
    // For text 16 pixels high and a margin of 2 this is 16 + 10 + 2 = 28. The extra room holds the
    // frame and outline that drawTextBox() puts round the caption.
    l.boxHeight = textHeight + 5 * m + 2;
    const int h = l.boxHeight;
    // A caption wider than the grid widens the window and both text boxes; the cells keep their
    // size and stay at the left.
    l.width = std::max(kColourColumns * b, textWidth) + 2 * m;
    // With cells of 18, a margin of 2 and boxes of 28: 90 + 4 + 2 * 32 = 158. From the top, the
    // automatic box takes 2 to 29, the grid 32 to 121 and the more-colours box 126 to 153.
    l.height = kColourRows * b + 2 * m + 2 * (h + 2 * m);
    l.defaultBox = QRect(m, m, l.width - 2 * m, h);
    const int customTop = kColourRows * b + 2 * m + h + 2 * m;
    l.customBox = QRect(m, customTop, l.width - 2 * m, h);

    // Edges in 64 bits, each held within an int, so that no screen position overflows.
    using geometry::saturate;
    qint64 left = topLeft.x(), top = topLeft.y();
    qint64 right = saturate(left + l.width), bottom = saturate(top + l.height);
    const auto shift = [](qint64& first, qint64& second, qint64 by) {
        first = saturate(first + by);
        second = saturate(second + by);
    };
    const qint64 screenRight = geometry::rightEdge(screen);
    // A window 148 wide at 1800 ends at 1948; against a screen edge of 1920 it moves 28 to the
    // left. The left edge is tested afterwards, so it wins when the screen is narrower than the
    // window.
    if (right > screenRight) shift(left, right, screenRight - right);
    if (left < screen.left()) shift(left, right, screen.left() - left);
    // The window starts at the button's bottom, so going up by both heights puts its bottom on the
    // button's top: with a height of 158 and a button of 25, a top of 1000 becomes 817 and the
    // bottom 975.
    if (bottom > geometry::bottomEdge(screen))
        shift(top, bottom, -(qint64(l.height) + buttonHeight));
    l.window = geometry::fromEdges(left, top, right, bottom);
    return l;
}

std::optional<PaletteEntry> popupEntryAt(const PopupLayout& l, QPoint client)
{
    // The boxes are tested with the point moved by one margin, as the grid is.
    const QPoint p(client.x() - l.margin, client.y() - l.margin);
    if (l.customBox.contains(p)) return PaletteEntry::moreColours();
    // Must come before the grid test: row 0 there also catches points up to one cell side less a
    // pixel above the grid, and those lie over this box.
    if (l.defaultBox.contains(p)) return PaletteEntry::automatic();
    const QPoint q(p.x(), p.y() - l.boxHeight);
    // Integer division truncates toward zero, so a point just above or left of the grid
    // still counts as row or column 0.
    const int row = q.y() / l.boxSize, column = q.x() / l.boxSize;
    if (row >= 0 && row < kColourRows && column >= 0 && column < kColourColumns)
        return PaletteEntry::colourCell(row * kColourColumns + column);
    // No entry means no change: mouseMoveEvent() then leaves the last hot entry as it is.
    return std::nullopt;
}

// The entries form a ring: automatic, the cells in index order, more colours, then automatic
// again. Right and Left walk it one step at a time; Down and Up move by a row of 8 and leave the
// grid when that row does not exist. Down from cell 31 gives 39, from 32 the more-colours box; Up
// from 8 gives 0, from 7 the automatic box.
std::optional<PaletteEntry> popupKeyTarget(PaletteEntry hot, int key)
{
    const PaletteEntry automatic = PaletteEntry::automatic(), more = PaletteEntry::moreColours();
    const auto cell = [](int index) { return PaletteEntry::colourCell(index); };
    // True until the pointer or a key has made something hot. It also catches a cell index out of
    // range, so that h is used below for real cells alone.
    const bool none = !hot.isCell() && hot != automatic && hot != more;
    const int h = hot.cell;
    constexpr int last = kColourCount - 1;
    switch (key) {
    case Qt::Key_Down:
        if (none) return more;
        if (hot == automatic) return cell(0);
        if (hot == more) return automatic;
        return h + kColourColumns <= last ? cell(h + kColourColumns) : more;
    case Qt::Key_Up:
        if (none) return automatic;
        if (hot == automatic) return more;
        if (hot == more) return cell(last);
        return h - kColourColumns >= 0 ? cell(h - kColourColumns) : automatic;
    case Qt::Key_Right:
        if (none) return more;
        if (hot == automatic) return cell(0);
        if (hot == more) return automatic;
        return h < last ? cell(h + 1) : more;
    case Qt::Key_Left:
        if (none) return automatic;
        if (hot == automatic) return more;
        if (hot == more) return cell(last);
        return h > 0 ? cell(h - 1) : automatic;
    default:
        return std::nullopt;
    }
}

// Shows the pop-up as part of construction. When it returns early, m_created stays false and the
// object is left to its owner, since finish() has not run. m_result is copied from m_opening,
// which relies on the class declaring m_opening first; it makes an accept with nothing hot give
// back the opening colour.
ColourPalette::ColourPalette(QPoint topLeft, const QColor& colour, QWidget* owner,
                             const QString& defaultText, const QString& customText)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_defaultText(defaultText), m_customText(customText), m_owner(owner),
      m_opening(opaqueColour(colour)), m_result(m_opening)
{
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // Without tracking, moves would arrive only while a button is held, and hovering would not
    // change the hot entry.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // A 16-pixel cell height, as close as the substituted face allows.
    m_font = QFont(QStringLiteral("Calibri"));
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setWeight(QFont::Normal);
    m_font = fitFontToCell(m_font, kCaptionHeight);
    // Measured on the fitted font, the one drawTextBox() draws with, so that the boxes match the
    // captions.
    const QFontMetrics fm(m_font);
    const int textWidth =
        std::max(fm.horizontalAdvance(m_defaultText), fm.horizontalAdvance(m_customText));
    const int textHeight = fm.height();

    // Kept on the monitor its button is on, which is the settings window's.
    const QRect button = owner ? QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size())
                               : QRect(topLeft, QSize(1, 1));
    const QRect monitor = dialogMonitor(button, currentScreenAreas());
    if (!monitor.isValid()) return; // nowhere to show: the button stays idle
    const int buttonHeight = owner ? owner->height() : 0;
    m_layout = layoutPopup(topLeft, textWidth, textHeight, kMargin, monitor, buttonHeight);
    setGeometry(m_layout.window);

    m_chosen = chosenEntryFor(colour);

    // Another program's window taking the activation cancels. Qt tells the application, not
    // its windows: no window of it is active any more (the colour dialog over the pop-up is
    // one of its windows, so opening that does not count).
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) endWithCancel();
            });

    show();
    if (!isVisible() || !windowHandle()) return;
    m_created = true;
    activateWindow();
    takeInput();
    // Platforms without grabs (offscreen) still deliver the pop-up's own events.
    m_canGrab = QWidget::mouseGrabber() == this;
}

// Called at the start and again from event() on moves and key presses. It holds back while the
// colour dialog is up, which needs the input itself, and after the end, when late events may still
// arrive before deletion. Once the constructor has found that the grab did not take, m_canGrab
// stops further attempts.
void ColourPalette::takeInput()
{
    if (m_dialogShown || m_finished || !isVisible()) return;
    if (!m_canGrab && m_created) return;
    if (QWidget::mouseGrabber() != this) grabMouse();
    if (QWidget::keyboardGrabber() != this) grabKeyboard();
}

// Checks the holder first, so a grab that has passed to another widget is left alone and a second
// call does nothing.
void ColourPalette::releaseInput()
{
    if (QWidget::mouseGrabber() == this) releaseMouse();
    if (QWidget::keyboardGrabber() == this) releaseKeyboard();
}

// Uses the exact cell rectangles instead of popupEntryAt(), whose looser rounding would name a
// cell for points beside the grid.
QString ColourPalette::toolTipAt(QPoint client) const
{
    for (int i = 0; i < kColourCount; ++i)
        if (m_layout.cell(i).contains(client)) return tr(g_colourTable[size_t(i)].name);
    return QString();
}

bool ColourPalette::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::ToolTip: {
        auto* he = static_cast<QHelpEvent*>(e);
        const QString tip = toolTipAt(he->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            // The cell's rectangle goes with the text so that the tip disappears when the pointer
            // leaves that cell.
            for (int i = 0; i < kColourCount; ++i)
                if (m_layout.cell(i).contains(he->pos()))
                    QToolTip::showText(he->globalPos(), tip, this, m_layout.cell(i));
        }
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::KeyPress:
        // The grab may have been lost to another window; take it back.
        takeInput();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// Hot takes precedence over chosen: a hot cell is drawn raised on white, a chosen one sunken on
// the light colour. With a margin of 2 the swatch is inset by 3, so a cell of 18 shows 12 pixels,
// of which the outline leaves 10 by 10 for the colour.
void ColourPalette::drawCell(QPainter& p, int index) const
{
    const QPalette& pal = palette();
    const QRect r = m_layout.cell(index);
    const PaletteEntry entry = PaletteEntry::colourCell(index);
    const bool hot = entry == m_hot, chosen = entry == m_chosen;
    p.fillRect(r, chosen && !hot ? pal.color(QPalette::Light) : QColor(Qt::white));
    if (hot)
        qDrawShadeRect(&p, r, pal, false, 1, 0);
    else if (chosen)
        qDrawShadeRect(&p, r, pal, true, 1, 0);
    const QRect s = inset(r, m_layout.margin + 1);
    if (!s.isEmpty()) {
        // Outline on the swatch's edge pixels, colour inside.
        p.fillRect(s, pal.color(QPalette::Dark));
        p.fillRect(s.adjusted(1, 1, -1, -1), g_colourTable[size_t(index)].colour);
    }
}

void ColourPalette::drawTextBox(QPainter& p, PaletteEntry entry) const
{
    const QPalette& pal = palette();
    const bool hot = entry == m_hot, chosen = entry == m_chosen;
    QRect box = m_layout.entryRect(entry);
    const int m = m_layout.margin;
    if (entry == PaletteEntry::moreColours()) {
        // setTop() keeps the bottom where it is, so the box loses height: with a margin of 2, from
        // 28 to 24. The rectangle in the layout is untouched, and hit testing and repainting go on
        // using the full one.
        box.setTop(box.top() + 2 * m);
        p.fillRect(box, Qt::white);
        const int x = box.left() + 2 * m;
        const int w = box.width() - 4 * m;
        if (w > 0) {
            p.fillRect(QRect(x, box.top(), w, 1), pal.color(QPalette::Dark));
            p.fillRect(QRect(x, box.top() + 1, w, 1), pal.color(QPalette::Light));
        }
    } else {
        p.fillRect(box, Qt::white);
    }
    const QRect f = inset(box, 1);
    p.fillRect(f, chosen && !hot ? pal.color(QPalette::Midlight) : QColor(Qt::white));
    const QRect outline = inset(f, 2 * m);
    if (!outline.isEmpty()) {
        p.setPen(pal.color(QPalette::Dark));
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one pixel wider and taller than its QRect; the
        // adjustment keeps the line within the outline.
        p.drawRect(outline.adjusted(0, 0, -1, -1));
    }
    if (hot)
        qDrawShadeRect(&p, f, pal, false, 1, 0);
    else if (chosen)
        qDrawShadeRect(&p, f, pal, true, 1, 0);
    p.setFont(m_font);
    p.setPen(Qt::black);
    p.drawText(f, Qt::AlignCenter | Qt::TextSingleLine,
               entry == PaletteEntry::moreColours() ? m_customText : m_defaultText);
}

void ColourPalette::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // This is the bounding rectangle of the damage: a move from cell 0 to cell 39 makes the whole
    // grid intersect it, though painting stays clipped to the parts that were updated.
    const QRect dirty = e->rect();
    p.fillRect(rect(), Qt::white);
    if (m_layout.defaultBox.intersects(dirty)) drawTextBox(p, PaletteEntry::automatic());
    for (int i = 0; i < kColourCount; ++i)
        if (m_layout.cell(i).intersects(dirty)) drawCell(p, i);
    if (m_layout.customBox.intersects(dirty)) drawTextBox(p, PaletteEntry::moreColours());
    qDrawWinPanel(&p, rect(), palette(), false, nullptr);
}

// The more-colours box has no colour yet, so the opening one is reported for it and m_result keeps
// its earlier value. That value is not used: endWithAccept() sets m_result from the dialog's
// outcome when this box is hot.
void ColourPalette::changeHot(PaletteEntry entry)
{
    const PaletteEntry previous = m_hot;
    m_hot = entry;
    // Only the two entries concerned are redrawn.
    if (previous != PaletteEntry()) update(m_layout.entryRect(previous));
    update(m_layout.entryRect(entry));

    QColor colour = m_opening;
    if (entry.isCell()) {
        colour = g_colourTable[size_t(entry.cell)].colour;
        m_result = colour;
    } else if (entry == PaletteEntry::automatic()) {
        colour = kAutomaticColour;
        m_result = colour;
    }
    emit colourTracked(colour);
}

void ColourPalette::mouseMoveEvent(QMouseEvent* e)
{
    const std::optional<PaletteEntry> entry = popupEntryAt(m_layout, e->position().toPoint());
    if (entry && *entry != m_hot) changeHot(*entry);
    QWidget::mouseMoveEvent(e);
}

void ColourPalette::mousePressEvent(QMouseEvent* e)
{
    // A press decides nothing: the release does.
    e->accept();
}

// The position only decides between accept and cancel; what is accepted is the hot entry, even if
// the release falls in a gap between entries. A release outside the window gets here through the
// mouse grab.
void ColourPalette::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    if (rect().contains(e->position().toPoint()))
        endWithAccept();
    else
        endWithCancel();
}

void ColourPalette::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        endWithAccept();
        return;
    case Qt::Key_Escape:
        endWithCancel();
        return;
    default:
        break;
    }
    if (const std::optional<PaletteEntry> target = popupKeyTarget(m_hot, e->key())) {
        changeHot(*target);
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ColourPalette::closeEvent(QCloseEvent* e)
{
    // Closed from outside (window manager, application shutdown): a cancellation.
    if (!m_finished && !m_dialogShown) endWithCancel();
    e->accept();
}

// The flag is set first so that events caused by releasing and hiding cannot end the pop-up again.
// Deletion is deferred because this runs inside the object's own event handlers.
void ColourPalette::finish()
{
    m_finished = true;
    releaseInput();
    hide();
    deleteLater();
}

void ColourPalette::endWithCancel()
{
    if (m_finished) return;
    releaseInput();
    m_result = m_opening;
    // A slot may delete the pop-up, so no member is read after the signal until this pointer has
    // been checked.
    const QPointer<ColourPalette> self(this);
    emit choiceCancelled(m_opening);
    // While the colour dialog is up the pop-up stays; the dialog's outcome still follows.
    if (self && !m_dialogShown) finish();
}

void ColourPalette::endWithAccept()
{
    if (m_finished || m_dialogShown) return;
    // Released before the dialog opens or a slot runs, as either may need the mouse and the
    // keyboard.
    releaseInput();
    bool accepted = true;
    if (m_hot == PaletteEntry::moreColours()) {
        // Set before exec(), whose event loop still delivers events to the pop-up: it keeps
        // takeInput() from grabbing, a second accept from starting and endWithCancel() from
        // finishing.
        m_dialogShown = true;
        const QPointer<ColourPalette> self(this);
        // Automatic opens the dialog on black, the colour it paints as.
        QColorDialog dialog(QColor::fromRgb(paintedPixel(m_opening)), this);
        const int rc = dialog.exec();
        if (!self) return; // the button went away meanwhile
        if (rc == QDialog::Accepted) {
            // Always a real colour: the dialog never hands back automatic.
            m_result = QColor::fromRgb(dialog.selectedColor().rgb());
        } else {
            m_result = m_opening;
            accepted = false;
        }
        m_dialogShown = false;
    }
    const QPointer<ColourPalette> self(this);
    if (accepted)
        emit colourChosen(m_result);
    else
        emit choiceCancelled(m_result);
    if (self) finish();
}
