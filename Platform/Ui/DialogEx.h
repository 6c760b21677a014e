#pragma once
// CDialogEx: the dialog class that newer window code derives from. It is a CDialog here; what
// it added (its own background colour and image) no window of this system uses.
#include "Platform/Ui/Dialog.h"

class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;
};
