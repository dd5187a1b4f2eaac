#pragma once
// A text label that behaves like a link: a hand pointer over its whole rectangle, and a press
// of the left button opens its web address.
#include <QLabel>

class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // What a press opens; when empty, the label's own text is taken (and kept).
    void setTarget(const QString& target) { m_target = target; }
    QString target() const { return m_target; }

signals:
    // A press that could not open its target (the program beeps once for it).
    void openFailed();

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    QString m_target;
};

// Only web addresses are opened from a link.
bool isWebAddress(const QString& target);
