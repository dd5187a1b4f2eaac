/*
 * Adds no state of its own to CModeGeneric, just a constructor.
 */
#pragma once
#include "modes/modegeneric.h"

class CModeChronologie : public CModeGeneric {
    Q_OBJECT
public:
    explicit CModeChronologie(QWidget* parent = nullptr);
};
