/*
 * Records a key combination typed into a widget drawn like a line edit, and presents it to
 * assistive technology as text. A key press first arrives as a ShortcutOverride, which event()
 * accepts so that the window's shortcuts don't take it; the press then reaches keyPressEvent(),
 * which stores the result through setKeys() and emits keysEdited. A receiver may answer that
 * signal by calling setKeys() with another combination, since setKeys() doesn't emit it.
 */
#include "options/shortcutfield.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace
{
bool isModifierKey(int key)
{
    // The unknown key and 0 count too: neither names a key that could end a combination.
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock || key == Qt::Key_unknown || key == 0;
}

// Masking with these drops flags such as the keypad's, so Ctrl+5 is the same combination from
// either place on the keyboard.
constexpr Qt::KeyboardModifiers kModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// The field for assistive technology: an editable text whose value and text are the
// combination as the user reads it (empty for none), so that a screen reader reads it as it
// reads an edit box.
class ShortcutFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit ShortcutFieldAccessible(ShortcutField* field)
        : QAccessibleWidget(field, QAccessible::EditableText)
    {
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast comes before the conversion to void*, because the text interface is a second
        // base at its own address within the object.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return shown();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = true;
        s.focusable = true;
        return s;
    }

    // The text: the combination, with the cursor after it and nothing selected.
    QString text(int start, int end) const override
    {
        const QString all = shown();
        // A negative or too large end means the end of the text: for "Ctrl+M", start 2 and end -1
        // give end 6 and "rl+M".
        if (end < 0 || end > all.size()) end = int(all.size());
        start = qBound(0, start, end);
        return all.mid(start, end - start);
    }
    int characterCount() const override { return int(shown().size()); }
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return QString();
    }

private:
    // Read from the field at each call, so no copy here can go stale.
    QString shown() const { return static_cast<const ShortcutField*>(widget())->text(); }
};

QAccessibleInterface* shortcutFieldAccessible(const QString& className, QObject* object)
{
    // Null lets Qt go on to its other factories; the name must match the class's meta-object name.
    if (className == QLatin1String("ShortcutField") && object && object->isWidgetType())
        return new ShortcutFieldAccessible(static_cast<ShortcutField*>(object));
    return nullptr;
}
} // namespace

ShortcutField::ShortcutField(QWidget* parent) : QWidget(parent)
{
    // A function-local static is initialised once, so the factory is installed with the first
    // field and not again.
    static const bool accessibleFields =
        (QAccessible::installFactory(&shortcutFieldAccessible), true);
    Q_UNUSED(accessibleFields);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setBackgroundRole(QPalette::Base);
}

void ShortcutField::setKeys(const QKeySequence& keys)
{
    // An equal combination causes neither a repaint nor an announcement.
    if (keys == m_keys) return;
    m_keys = keys;
    update();
    // A screen reader that reads the field hears the new combination.
    QAccessibleValueChangeEvent changed(this, text());
    QAccessible::updateAccessibility(&changed);
}

QSize ShortcutField::sizeHint() const
{
    const QFontMetrics fm(font());
    // With an "x" 6 pixels wide and a font 14 high, this gives 102 by 20.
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
    // A frame 1 pixel wide leaves 3 pixels free at each side.
    const QRect inside = rect().adjusted(frame.lineWidth + 2, 0, -frame.lineWidth - 2, 0);
    // No combination: a greyed "Aucun", as an empty edit box shows its placeholder.
    const bool none = m_keys.isEmpty();
    QColor pen = palette().color(QPalette::Text);
    if (none) pen.setAlpha(128);
    p.setPen(pen);
    p.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               none ? QCoreApplication::translate("ShortcutField", "Aucun") : text());
}

bool ShortcutField::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Every combination is the field's to record, before any shortcut of the window;
        // Escape stays the dialog's.
        auto* key = static_cast<QKeyEvent*>(e);
        // Only Escape without modifiers is passed on; Ctrl+Escape can be recorded.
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
    // A modifier pressed alone changes nothing; the combination is taken when another key follows.
    if (isModifierKey(key)) return;
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !modifiers) {
        setKeys(QKeySequence());
        emit keysEdited(m_keys);
        return;
    }
    // Shift+Tab arrives as Backtab: the combination is Shift+Tab.
    const int named = key == Qt::Key_Backtab ? int(Qt::Key_Tab) : key;
    // Ctrl+Shift+Tab comes as Backtab with both modifiers and is stored as Ctrl+Shift+Tab. Without
    // Ctrl or Alt, QWidget::event() first tries Tab as a focus move.
    setKeys(QKeySequence(QKeyCombination(modifiers, Qt::Key(named))));
    // Sent even when the combination is unchanged and setKeys() returned early.
    emit keysEdited(m_keys);
}
