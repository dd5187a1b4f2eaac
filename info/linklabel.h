#pragma once
// A text label that behaves like a link: a hand pointer over its whole rectangle, a press of
// the left button opens its web address, and so do Return and Space when it has the keyboard
// (Tab reaches it; a focus frame shows it). Screen readers get it as a link with an action.
#include <QLabel>

class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // What a press opens; when empty, the label's own text is taken (and kept).
    void setTarget(const QString& target) { m_target = target; }
    QString target() const { return m_target.isEmpty() ? text() : m_target; }
    // Opens the target, as a press does.
    void open();

signals:
    // A press that could not open its target (the program beeps once for it).
    void openFailed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_target;
};

// Only web addresses are opened from a link.
bool isWebAddress(const QString& target);
