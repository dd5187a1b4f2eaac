#pragma once
// The palette pop-up of a colour button: an "Automatique" box, a grid of 40 named colours
// and an "Autres couleurs..." box that opens the colour dialog. It follows the pointer and
// the arrow keys and tells what happens through its signals.
// Layout, hit testing and keyboard moves are free functions so that they can be checked
// without a window.
#include "core/colours.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <array>
#include <optional>

constexpr int kColourCount = 40;
constexpr int kColourColumns = 8;
constexpr int kColourRows = (kColourCount + kColourColumns - 1) / kColourColumns;

// One entry of the pop-up: a colour cell, the "Automatique" box, the "Autres couleurs..." box,
// or none (nothing hot or chosen).
struct PaletteEntry {
    enum class Kind { None, Cell, Automatic, MoreColours };
    Kind kind = Kind::None;
    int cell = -1; // 0 to kColourCount - 1, for a cell

    static constexpr PaletteEntry colourCell(int index) { return {Kind::Cell, index}; }
    static constexpr PaletteEntry automatic() { return {Kind::Automatic}; }
    static constexpr PaletteEntry moreColours() { return {Kind::MoreColours}; }
    constexpr bool isCell() const { return kind == Kind::Cell && cell >= 0 && cell < kColourCount; }
    friend constexpr bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

struct ColourTableEntry {
    QColor colour;
    const char* name; // UTF-8, shown as the cell's tooltip
};
extern const std::array<ColourTableEntry, kColourCount> g_colourTable;

// The entry that matches an opening colour: the automatic box for automatic, the first cell
// of exactly that colour, else the more-colours box.
PaletteEntry chosenEntryFor(const QColor& colour);

// Side of one cell for a given spacing unit.
int popupBoxSize(int margin);

struct PopupLayout {
    int margin = 0;
    int boxSize = 0;
    int boxHeight = 0; // height of the two text boxes
    int width = 0;
    int height = 0;
    QRect defaultBox; // client coordinates
    QRect customBox;
    QRect window; // screen coordinates

    QRect cell(int index) const;
    // Client rectangle of any entry; empty for none.
    QRect entryRect(PaletteEntry entry) const;
};

// Lays the pop-up out for captions of the given size, starting at topLeft (the button's
// bottom-left corner) and kept on the screen: shifted left at the right edge, right at the
// left edge, and above the button (of the given height) near the bottom.
PopupLayout layoutPopup(QPoint topLeft, int textWidth, int textHeight, int margin,
                        const QRect& screen, int buttonHeight);

// The entry that a pointer movement to this client point makes hot, or nothing when the
// movement is to be ignored.
std::optional<PaletteEntry> popupEntryAt(const PopupLayout& layout, QPoint client);

// The entry an arrow key (Qt::Key_Up ...) moves the hot entry to; nothing for other keys.
std::optional<PaletteEntry> popupKeyTarget(PaletteEntry hot, int key);

class ColourPalette : public QWidget
{
    Q_OBJECT
public:
    // Creates, lays out and shows the pop-up at topLeft (screen coordinates) and takes the
    // mouse and the keyboard. It deletes itself once it has reported its outcome. `owner` is
    // the button that opened it: the pop-up keeps to that button's monitor.
    ColourPalette(QPoint topLeft, const QColor& colour, QWidget* owner, const QString& defaultText,
                  const QString& customText);

    // False when no window could be shown; the pop-up then reports nothing.
    bool isCreated() const { return m_created; }
    PaletteEntry hotEntry() const { return m_hot; }
    PaletteEntry chosenEntry() const { return m_chosen; }
    QColor resultColour() const { return m_result; }
    const PopupLayout& popupLayout() const { return m_layout; }
    // The tooltip text of the cell under a client point, empty outside the cells.
    QString toolTipAt(QPoint client) const;

signals:
    // The hot entry moved to a colour (the pointer or an arrow key), before any choice.
    void colourTracked(const QColor& colour);
    // The pop-up ended with a choice, or without one (then with the opening colour).
    void colourChosen(const QColor& colour);
    void choiceCancelled(const QColor& colour);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void changeHot(PaletteEntry entry);
    void endWithCancel();
    void endWithAccept();
    void takeInput();
    void releaseInput();
    void finish();

    void drawCell(QPainter& p, int index) const;
    void drawTextBox(QPainter& p, PaletteEntry entry) const;

    PopupLayout m_layout;
    QFont m_font;
    QString m_defaultText;
    QString m_customText;
    QPointer<QWidget> m_owner;
    QColor m_opening;
    QColor m_result;
    PaletteEntry m_hot;
    PaletteEntry m_chosen;
    bool m_created = false;
    bool m_canGrab = true;
    bool m_dialogShown = false;
    bool m_finished = false;
};
