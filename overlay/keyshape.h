#pragma once
// Keeps a top-level window's shape equal to its pixels that are not the key colour. The
// window's own strip and controls are opaque; only the visible mode panel reports see-through
// pixels (CModeGeneric::keyRegion). The shape is recomputed from regions alone, never from
// pixels: when the panel says its region changed, and when a panel is shown, hidden, moved or
// resized, and when the window is resized.
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <vector>

class CModeGeneric;
class QWidget;

// The shape of a window of `windowRect` size (window coordinates, origin 0, 0) showing
// `panel` at `panelPos`: everything but the panel's see-through pixels, cut to the panel.
QRegion WindowShape(const QRect& windowRect, const CModeGeneric* panel, QPoint panelPos);

class CKeyShape : public QObject
{
    Q_OBJECT
public:
    explicit CKeyShape(QWidget* window);
    void addPanel(CModeGeneric* panel);
    // Recomputes the shape and gives it to the window when it differs from the present one.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::vector<QPointer<CModeGeneric>> m_panels;
};
