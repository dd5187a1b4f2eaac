#pragma once
// A field that takes one key combination as it is pressed: a press of a key with its
// modifiers replaces the combination, Backspace or Delete alone clears it, Tab moves on and
// Escape is left to the dialog (which closes).
#include <QKeySequence>
#include <QLineEdit>

class ShortcutField : public QLineEdit
{
    Q_OBJECT
public:
    explicit ShortcutField(QWidget* parent = nullptr);

    QKeySequence keys() const { return m_keys; }
    void setKeys(const QKeySequence& keys);

signals:
    // A combination was pressed or the field cleared by the user.
    void keysEdited(const QKeySequence& keys);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QKeySequence m_keys;
};
