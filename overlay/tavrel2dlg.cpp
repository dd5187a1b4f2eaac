/*
 * Gives an empty dialog its title and a resizable starting size.
 */
#include "overlay/tavrel2dlg.h"

CTavrel2Dlg::CTavrel2Dlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tavrel Quenor"));
    resize(300, 300);
}
