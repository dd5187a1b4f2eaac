#pragma once
// A field that takes one key combination as it is pressed: a press of a key with its
// modifiers replaces the combination, Backspace or Delete alone clears it, Tab moves on and
// Escape is left to the dialog (which closes). Drawn as the style draws an edit box, without
// an editor's machinery: the dialog shows six of them and opens fast.
#include <QKeySequence>
#include <QWidget>

class ShortcutField : public QWidget
{
    Q_OBJECT
public:
    explicit ShortcutField(QWidget* parent = nullptr);

    QKeySequence keys() const { return m_keys; }
    void setKeys(const QKeySequence& keys);
    // What the field shows: the combination as the user reads it, empty for none.
    QString text() const { return m_keys.toString(QKeySequence::NativeText); }

    QSize sizeHint() const override;

signals:
    // A combination was pressed or the field cleared by the user.
    void keysEdited(const QKeySequence& keys);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QKeySequence m_keys;
};
