/*
 * Starts the panel hidden and keeps the mode group and axis kind that arrive as UMEvent messages;
 * other events go on to QWidget.
 */
#include "modes/modegeneric.h"

#include "app/tavrel2app.h"
#include "platform/events.h"

// Placeholder until the panels land.
CModeGeneric::CModeGeneric(int templateId, QWidget* parent)
    : QWidget(parent), m_templateId(templateId)
{
    // Without an application object the marker width stays 0.
    if (AfxGetApp()) m_nMarkerWidth = AfxGetApp()->ReperesLargeur;
    hide();
}

CModeGeneric::~CModeGeneric() = default;

bool CModeGeneric::event(QEvent* e)
{
    switch (int(e->type())) {
    case UM_MODEGROUP:
        // Stored without a repaint, unlike the axis kind below.
        m_nGroup = int(static_cast<UMEvent*>(e)->wParam());
        return true;
    case UM_AXISKIND:
        m_nAxes = int(static_cast<UMEvent*>(e)->wParam());
        update();
        return true;
    default:
        return QWidget::event(e);
    }
}
