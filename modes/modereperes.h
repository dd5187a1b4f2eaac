/*
 * A CModeGeneric that differs from its base only in construction.
 */
#pragma once
#include "modes/modegeneric.h"

class CModeReperes : public CModeGeneric {
    Q_OBJECT
public:
    explicit CModeReperes(QWidget* parent = nullptr);
};
