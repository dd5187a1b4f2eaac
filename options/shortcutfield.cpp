#include "options/shortcutfield.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace
{
bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock || key == Qt::Key_unknown || key == 0;
}

constexpr Qt::KeyboardModifiers kModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
} // namespace

ShortcutField::ShortcutField(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setBackgroundRole(QPalette::Base);
}

void ShortcutField::setKeys(const QKeySequence& keys)
{
    m_keys = keys;
    update();
}

QSize ShortcutField::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(QLatin1Char('x')) * 17, fm.height() + 6);
}

void ShortcutField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
    const QRect inside = rect().adjusted(frame.lineWidth + 2, 0, -frame.lineWidth - 2, 0);
    // No combination: a greyed "Aucun", as an empty edit box shows its placeholder.
    const bool none = m_keys.isEmpty();
    QColor pen = palette().color(QPalette::Text);
    if (none) pen.setAlpha(128);
    p.setPen(pen);
    p.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               none ? QStringLiteral("Aucun") : text());
}

bool ShortcutField::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Every combination is the field's to record, before any shortcut of the window;
        // Escape stays the dialog's.
        auto* key = static_cast<QKeyEvent*>(e);
        if (!(key->key() == Qt::Key_Escape && !(key->modifiers() & kModifiers))) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void ShortcutField::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const Qt::KeyboardModifiers modifiers = e->modifiers() & kModifiers;
    if (key == Qt::Key_Escape && !modifiers) {
        e->ignore(); // the dialog closes, changing nothing
        return;
    }
    e->accept();
    if (isModifierKey(key)) return;
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !modifiers) {
        setKeys(QKeySequence());
        emit keysEdited(m_keys);
        return;
    }
    // Shift+Tab arrives as Backtab: the combination is Shift+Tab.
    const int named = key == Qt::Key_Backtab ? int(Qt::Key_Tab) : key;
    setKeys(QKeySequence(QKeyCombination(modifiers, Qt::Key(named))));
    emit keysEdited(m_keys);
}
