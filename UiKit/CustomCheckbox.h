#pragma once
// CCustomCheckbox: the kit's check box, a plain button that adds no behaviour of its own.
#include "Platform/Ui/Button.h"

class CCustomCheckbox : public CButton {
public:
    CCustomCheckbox() = default;
};
