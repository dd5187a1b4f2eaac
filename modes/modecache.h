/*
 * A CModeGeneric that differs from its base only in construction.
 */
#pragma once
#include "modes/modegeneric.h"

class CModeCache : public CModeGeneric {
    Q_OBJECT
public:
    explicit CModeCache(QWidget* parent = nullptr);
};
