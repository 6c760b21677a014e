#include "Client/Navigation/NavigationTemplates.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"

namespace kvnavtemplates {

DialogTemplate MakeNavTemplate(DWORD style, int cx, int cy) {
    DialogTemplate t;
    t.style = style;
    t.cx = cx;
    t.cy = cy;
    return t;
}

}  // namespace kvnavtemplates

void RegisterNavigationTemplates() {
    static std::once_flag once;
    std::call_once(once, [] {
        using kvnavtemplates::MakeNavTemplate;
        RegisterDialogTemplate(kDragTemplate, MakeNavTemplate(WS_POPUP, 400, 300));
        RegisterDialogTemplate(kDragClientViewBarTemplate, MakeNavTemplate(WS_CHILD, 400, 250));
        RegisterDialogTemplate(kDragCaptionBarTemplate, MakeNavTemplate(WS_CHILD, 400, 30));
    });
}
