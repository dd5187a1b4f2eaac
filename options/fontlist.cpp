#include "options/fontlist.h"

#include "core/colours.h"
#include "core/resources.h"

#include <QApplication>
#include <QCollator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QRawFont>
#include <QSet>
#include <QStylePainter>
#include <algorithm>

namespace
{
constexpr int kMarkImage = 1;
constexpr int kMarkWidth = 15;
constexpr int kFacePoints = 10;
// Image 1 of the strip, its mask colour made transparent; cut once per run (an image, not a
// pixmap, so that it may outlive the application object).
const QImage& markImage()
{
    static const QImage mark = [] {
        const QImage strip(picturePath(QStringLiteral("font-marks")));
        if (strip.isNull()) return QImage();
        QImage m = strip.copy(kMarkImage * kMarkWidth, 0, kMarkWidth, strip.height())
                       .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                if (m.pixel(x, y) == kKeyPixel) m.setPixel(x, y, qRgba(0, 0, 0, 0));
        return m;
    }();
    return mark;
}
} // namespace

int findItemByPrefix(const QStringList& items, const QString& prefix, int start)
{
    const int n = int(items.size());
    if (n == 0) return -1;
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        if (items[i].startsWith(prefix, Qt::CaseInsensitive)) return i;
    }
    return -1;
}

void sortFamilyNames(QStringList& names)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(names.begin(), names.end(), [&collator](const QString& a, const QString& b) {
        return collator.compare(a, b) < 0;
    });
}

QStringList listedFamilies(const QList<ReportedFamily>& reported)
{
    QStringList listed;
    QSet<QString> seen;
    for (const ReportedFamily& f : reported) {
        if (!f.hasFile) continue;
        QString name = f.name;
        // "Family [Foundry]": the suffix only tells apart files of one family.
        const qsizetype open = name.lastIndexOf(QStringLiteral(" ["));
        if (open > 0 && name.endsWith(u']')) name.truncate(open);
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            listed.append(name);
        }
    }
    return listed;
}

namespace
{
// Besides the installed families, Qt lists the generic names that fontconfig maps onto them
// ("Serif", "Sans Serif", "Monospace"), with no font file of their own and for the Latin
// script only: a font asked for under such a name resolves to another family. Families of
// other scripts are real ones, and need no font loaded to tell.
bool HasOwnFile(const QString& family)
{
    if (QFontDatabase::writingSystems(family) != QList{QFontDatabase::Latin}) return true;
    return QFontInfo(QFont(family)).family() == family;
}
} // namespace

QStringList outlineFamilies()
{
    // Asking every family whether it scales costs more than building the rest of the
    // dialog: the answer is kept until the application's font database changes.
    static QStringList cached;
    static bool valid = false;
    static QPointer<QGuiApplication> watched;
    if (qGuiApp && watched != qGuiApp) {
        watched = qGuiApp;
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp,
                         [] { valid = false; });
        valid = false;
    }
    if (valid && qGuiApp) return cached;
    QList<ReportedFamily> reported;
    const QStringList all = QFontDatabase::families();
    for (const QString& family : all)
        if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::isSmoothlyScalable(family))
            reported.append({family, HasOwnFile(family)});
    cached = listedFamilies(reported);
    valid = true;
    return cached;
}

bool isSfntFont(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    return raw.isValid() && !raw.fontTable("head").isEmpty();
}

FontItemDelegate::FontItemDelegate(FontList* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

void FontItemDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    m_combo->paintItem(p, option.rect, index.row(), option.state & QStyle::State_Selected);
}

QSize FontItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int w = option.fontMetrics.horizontalAdvance(index.data().toString());
    return QSize(FontList::kTextIndent + w + 4, m_combo->itemHeight());
}

FontList::FontList(QWidget* parent) : QComboBox(parent)
{
    const QPalette pal = QApplication::palette();
    m_selectedBackground = pal.color(QPalette::Highlight);
    m_normalText = pal.color(QPalette::Text);
    m_selectedText = pal.color(QPalette::HighlightedText);
    m_normalBackground = pal.color(QPalette::Base);

    m_mark = markImage();

    // Items tall enough for a 10-point face and the mark.
    QFont probe = QApplication::font();
    probe.setPointSize(kFacePoints);
    m_itemHeight = std::max(QFontMetrics(probe).height(), m_mark.height()) + 4;

    setFocusPolicy(Qt::StrongFocus);
}

void FontList::showPopup()
{
    // Giving the item painter makes the drop-down list, which most openings of the dialog
    // never show: it is made when first opened, as a plain list box's is.
    if (!qobject_cast<FontItemDelegate*>(itemDelegate())) {
        setItemDelegate(new FontItemDelegate(this));
        if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    }
    QComboBox::showPopup();
}

void FontList::setFamilies(QStringList families)
{
    sortFamilyNames(families);
    clear();
    addItems(families);
    setCurrentIndex(-1);
}

void FontList::fillInstalled()
{
    setFamilies(outlineFamilies());
}

void FontList::selectSaved(const QString& name)
{
    QStringList items;
    items.reserve(count());
    for (int i = 0; i < count(); ++i)
        items.append(itemText(i));
    setCurrentIndex(findItemByPrefix(items, name, 0));
}

const QFont& FontList::faceFor(const QString& family) const
{
    auto it = m_faces.find(family);
    if (it == m_faces.end()) {
        QFont f(family);
        f.setPointSize(kFacePoints);
        it = m_faces.insert(family, f);
    }
    return *it;
}

bool FontList::hasOutlineMark(const QString& family) const
{
    // A family's file format does not change during a run: looked up once per process.
    static QHash<QString, bool> marks;
    auto it = marks.find(family);
    if (it == marks.end()) it = marks.insert(family, isSfntFont(faceFor(family)));
    return *it;
}

void FontList::paintItem(QPainter* p, const QRect& rect, int row, bool selected) const
{
    p->save();
    p->fillRect(rect, selected ? m_selectedBackground : m_normalBackground);
    if (row >= 0 && row < count()) {
        const QString family = itemText(row);
        if (hasOutlineMark(family) && !m_mark.isNull()) p->drawImage(rect.topLeft(), m_mark);
        const QRect textRect = rect.adjusted(kTextIndent, 0, 0, 0);
        p->setPen(selected ? m_selectedText : m_normalText);
        p->setFont(m_ownFace ? faceFor(family) : font());
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, family);
    }
    p->restore();
}

void FontList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    paintItem(&painter, field, currentIndex(), hasFocus());
}
