// A module of its own with a template 1000 that another module also has. Built twice, with
// its own class name and size each time.
#include "Platform/Ui/Dialog.h"

namespace {

class TEMPLATE_MODULE_CLASS : public CDialog {
public:
    TEMPLATE_MODULE_CLASS() : CDialog(1000) {}
};

}  // namespace

extern "C" __attribute__((visibility("default"))) CDialog* TEMPLATE_MODULE_MAKE() {
    RegisterDialogTemplate(1000, DialogTemplate{WS_POPUP, 0, TEMPLATE_MODULE_CX, 40});
    return new TEMPLATE_MODULE_CLASS;
}
