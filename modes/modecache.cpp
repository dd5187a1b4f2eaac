/*
 * Fixes the template id at 104; CModeGeneric does the rest.
 */
#include "modes/modecache.h"

CModeCache::CModeCache(QWidget* parent) : CModeGeneric(104, parent) {}
