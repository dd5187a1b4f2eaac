#pragma once
// Where a pointer event came from.
#include <QInputDevice>
#include <QPointerEvent>

// A press or move that Qt made from a finger on a touch screen, rather than a mouse's.
inline bool isFromFinger(const QPointerEvent* e)
{
    return e->device() && e->device()->type() == QInputDevice::DeviceType::TouchScreen;
}
