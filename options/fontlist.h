#pragma once
// Drop-down list of the installed outline font families, each name drawn in its own face at
// 10 points after a mark for TrueType/OpenType families. The items are kept sorted in the
// locale's alphabetical order, ignoring case.
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QStyledItemDelegate>

// The first item, searching from the one after `start` to the end and then from the top
// back to `start`, whose text begins with `prefix` ignoring case; -1 when none does. A
// start of -1 searches the whole list from the top.
int findItemByPrefix(const QStringList& items, const QString& prefix, int start);

// Sorts family names the way the list shows them: by the locale's collation, ignoring case.
void sortFamilyNames(QStringList& names);

// One family name as the font database reports it: with a " [foundry]" suffix when several
// foundries install a family of that name, and whether a font file stands behind the name
// (the generic names that fontconfig maps onto other families have none).
struct ReportedFamily {
    QString name;
    bool hasFile = true;
};

// The names the list shows for the reported families, in the order first reported: each
// family once, under its plain name (the foundry suffix removed, names that differ only in
// case taken as one), and only when a file of its own stands behind it.
QStringList listedFamilies(const QList<ReportedFamily>& reported);

// The installed families that have outlines (smoothly scalable), as the list shows them;
// bitmap-only families are left out. Not sorted.
QStringList outlineFamilies();

// True when a family's face is stored in a TrueType/OpenType (sfnt) file, i.e. its font
// carries a 'head' table; Type 1 and other outline formats have none.
bool isSfntFont(const QFont& font);

class FontList;

class FontItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit FontItemDelegate(FontList* combo);
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    FontList* m_combo;
};

class FontList : public QComboBox
{
    Q_OBJECT
public:
    explicit FontList(QWidget* parent = nullptr);

    // Empties the list and fills it with the given families, sorted.
    void setFamilies(QStringList families);
    // Empties the list and fills it with the installed outline families.
    void fillInstalled();
    // The selected family's name, or an empty string when nothing is selected.
    QString chosenFamily() const { return currentIndex() < 0 ? QString() : currentText(); }
    // Selects the first family that begins with `name` in the list's search order (from the
    // second item, wrapping to the first); no match leaves the list without a selection.
    void selectSaved(const QString& name);

    // Draws one item (or, with row -1, an empty selection field) into `rect`.
    void paintItem(QPainter* p, const QRect& rect, int row, bool selected) const;
    int itemHeight() const { return m_itemHeight; }
    // The TrueType/OpenType mark of a family (computed once per family).
    bool hasOutlineMark(const QString& family) const;

    // Where the names start, in pixels from the item's left edge.
    static constexpr int kTextIndent = 17;

    // Each name drawn in its own face, or all in the list's font.
    void setOwnFace(bool ownFace) { m_ownFace = ownFace; }
    // The item backgrounds, from the application's palette when the list was made.
    QColor normalBackground() const { return m_normalBackground; }
    QColor selectedBackground() const { return m_selectedBackground; }

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const QFont& faceFor(const QString& family) const;

    bool m_ownFace = false;
    // Highlight and normal colours, read once at construction.
    QColor m_selectedBackground;
    QColor m_normalText;
    QColor m_selectedText;
    QColor m_normalBackground;

    QImage m_mark; // the outline-font mark, mask colour made transparent
    int m_itemHeight = 20;
    mutable QHash<QString, QFont> m_faces;
};
