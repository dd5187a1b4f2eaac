#include "info/apropos.h"

CAPropos::CAPropos(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("A Propos du Tavrel Quenor"));
}
