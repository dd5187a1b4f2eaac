#pragma once
// Base of the three display-mode panels shown below the main window's control strip.
//
// Interface used by the main window (keep it stable):
//  - construction with the template id (104 mask, 105 axes, 106 time line) and the parent;
//  - geometry, show/hide and focus as for any QWidget;
//  - the private messages UM_MODEGROUP, UM_AXISKIND, UM_SETTINGSCHANGED (posted) and
//    UM_SAVESTATE (sent) as UMEvent (platform/events.h);
//  - keyRegion(): the panel's see-through pixels, and keyRegionChanged(), emitted after a
//    repaint changed them and before the new pixels reach the screen, so the window's
//    shape can follow.
#include <QRegion>
#include <QWidget>

constexpr int MODE_MASK = 0;
constexpr int MODE_AXES = 1;
constexpr int MODE_TIME = 2;

constexpr int AXES_NONE = -1;
constexpr int AXES_SPACE = 1;
constexpr int AXES_TIME_HORIZONTAL = 2;
constexpr int AXES_ORIENTATION = 3;
constexpr int AXES_TIME_VERTICAL = 4;

class CModeGeneric : public QWidget {
    Q_OBJECT
public:
    CModeGeneric(int templateId, QWidget* parent = nullptr);
    ~CModeGeneric() override;

    int templateId() const { return m_templateId; }
    // See-through (key-colour) pixels, in panel coordinates.
    const QRegion& keyRegion() const { return m_keyRegion; }

    int m_nMarkerWidth = 0;
    int m_nGroup = 0;
    int m_nAxes = 0;

signals:
    void keyRegionChanged();

protected:
    bool event(QEvent* e) override;
    QRegion m_keyRegion;

private:
    int m_templateId;
};
