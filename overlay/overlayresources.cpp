/*
 * Registers the compiled-in overlay resources with Qt once, however often called.
 */
#include "overlay/overlayresources.h"

#include <QtGlobal>

static int initOverlayResourcesOnce()
{
    Q_INIT_RESOURCE(overlay);
    return 0;
}

void InitOverlayResources()
{
    static const int done = initOverlayResourcesOnce();
    (void)done;
}
