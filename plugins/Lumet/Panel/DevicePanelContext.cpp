/*
 * Shows the panel's modal message boxes with the shared skin and window; the caller waits until
 * the box is closed.
 */
#include "plugins/Lumet/Panel/DevicePanelContext.h"

#include "UiKit/DlgMessage.h"

INT_PTR DevicePanelContext::ShowMessage(int type, const char* caption, const char* text) const {
    CDlgMessage box(skin, window);
    box.SetTitle(caption);
    box.SetMessageText(text);
    box.SetMessageType(type);
    return box.DoModal();
}

void DevicePanelContext::ShowOfflineMessage() const { ShowMessage(2, "提示", "摄像机不在线！"); }
