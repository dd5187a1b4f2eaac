/*
 * Ends a held press by giving the base class a left release outside the button, which lifts it
 * without a click.
 */
#include "widgets/pressbutton.h"

#include <QMouseEvent>

bool PressButton::endPressOnLeaving(QMouseEvent* e)
{
    if (!isDown() || !(e->buttons() & Qt::LeftButton) || rect().contains(e->position().toPoint()))
        return false;
    QMouseEvent cancel(QEvent::MouseButtonRelease, e->position(), e->globalPosition(),
                       Qt::LeftButton, Qt::NoButton, e->modifiers());
    QAbstractButton::mouseReleaseEvent(&cancel);
    return true;
}
