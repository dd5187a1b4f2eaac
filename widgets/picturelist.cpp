#include "widgets/picturelist.h"

#include "core/colours.h"
#include "core/fontfit.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace
{
class ItemDelegate : public QStyledItemDelegate
{
public:
    explicit ItemDelegate(PictureList* combo) : QStyledItemDelegate(combo), m_combo(combo) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        m_combo->drawItem(*p, option.rect, index.row(),
                          option.state.testFlag(QStyle::State_Selected));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(),
                     PictureList::kItemHeight);
    }

private:
    PictureList* m_combo;
};
} // namespace

PictureList::PictureList(QWidget* parent) : QComboBox(parent), m_font(fittedItemFont())
{
    // Told of a new font, a list box passes it on to its drop-down list, which it makes for
    // that. Most starts never open the list: it is made when first opened, as a plain list
    // box's is, and takes the box's font then.
    m_settingFont = true;
    setFont(m_font);
    m_settingFont = false;
}

void PictureList::showPopup()
{
    // Asking for the painter makes the list, as the opening is about to.
    if (!dynamic_cast<ItemDelegate*>(itemDelegate())) setItemDelegate(new ItemDelegate(this));
    QComboBox::showPopup();
}

void PictureList::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange && m_settingFont) {
        QWidget::changeEvent(e);
        return;
    }
    QComboBox::changeEvent(e);
}

bool PictureList::setPictureStrip(const QString& name)
{
    m_pictures.clear();
    m_hasPictures = m_pictures.load(name, 20, kKeyColour);
    update();
    return m_hasPictures;
}

QFont PictureList::fittedItemFont()
{
    return fontForCellHeight(QStringLiteral("Calibri"), 20, true, false);
}

void PictureList::drawItem(QPainter& p, const QRect& r, int index, bool selected) const
{
    if (!m_hasPictures || count() < 1 || index < 0 || index >= count()) return;
    p.save();
    const QPalette& pal = palette();
    const QColor back = pal.color(selected ? QPalette::Highlight : QPalette::Base);
    const QColor text = pal.color(selected ? QPalette::HighlightedText : QPalette::Text);
    p.fillRect(r, back);
    // The 14-pixel picture is centred on the item (edges exclusive, division truncating).
    const int top = r.top(), bottom = r.top() + r.height();
    m_pictures.draw(p, index, QPoint(r.left(), (top + bottom) / 2 - 7));
    p.setFont(m_font);
    p.setPen(text);
    p.drawText(r.adjusted(25, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               itemText(index));
    p.restore();
}

void PictureList::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    opt.state &= ~QStyle::State_HasFocus; // never a focus rectangle
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The closed list shows its current item as the list does, highlighted while focused.
    drawItem(painter, field, currentIndex(), hasFocus());
}
