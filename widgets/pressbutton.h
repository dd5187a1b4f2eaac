#pragma once
// A button whose press ends for good when the pointer leaves it with the left button held:
// coming back and releasing over it is no click. Qt's buttons end a press only through a
// release, and take it up again when the pointer comes back.
#include <QAbstractButton>

class QMouseEvent;

class PressButton : public QAbstractButton
{
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    // Ends the press when this move leaves the button with the left button held; true when
    // it did, and the move needs no further handling as a move of a pressed button.
    bool endPressOnLeaving(QMouseEvent* e);
};
