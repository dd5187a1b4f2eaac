/*
 * Registers the info resources on the first call; later calls do nothing.
 */
#include "info/inforesources.h"

#include <QtGlobal>

void InitInfoResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(info);
        return true;
    }();
    (void)done;
}
