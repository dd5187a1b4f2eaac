/*
 * Builds a dialog that sets nothing but its window title.
 */
#include "options/optionsdlg.h"

COptionsDlg::COptionsDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Options - Tavrel Quenor"));
}
