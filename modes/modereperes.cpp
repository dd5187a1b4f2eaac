/*
 * Fixes the template id at 105; CModeGeneric does the rest.
 */
#include "modes/modereperes.h"

CModeReperes::CModeReperes(QWidget* parent) : CModeGeneric(105, parent) {}
