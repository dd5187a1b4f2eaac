/*
 * Fixes the template id at 106; CModeGeneric does the rest.
 */
#include "modes/modechronologie.h"

CModeChronologie::CModeChronologie(QWidget* parent) : CModeGeneric(106, parent) {}
