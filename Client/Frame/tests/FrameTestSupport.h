#pragma once
// What the frame's window tests share: the kit's fixture (skin, desktop, manual timers) with
// the shell's skin module set, the business double, and a modal handler that answers the
// client's message boxes and records their texts.
#include <functional>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Host/ShellContext.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/KitTestSupport.h"

namespace kvframetest {

class FrameTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        SetShellSkinModule(skin_);
    }
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        SetShellSkinModule(0);
        KitTest::TearDown();
    }

    // Dialogs other than message boxes go to onDialog (its answer ends them); message boxes
    // are recorded and answered with boxAnswer.
    void HandleModals(std::function<INT_PTR(CDialog&)> onDialog) {
        kvui::test::SetModalHandler([this, onDialog](CDialog& d) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&d)) {
                boxes_.push_back(box->GetMessageText());
                return boxAnswer_;
            }
            return onDialog ? onDialog(d) : IDCANCEL;
        });
    }
    static void Click(CWnd& dialog, UINT id) {
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }
    static BOOL Key(CWnd& dialog, UINT key) {
        MSG msg;
        msg.hwnd = dialog.GetSafeHwnd();
        msg.message = WM_KEYDOWN;
        msg.wParam = key;
        return dialog.PreTranslateMessage(&msg);
    }

    FakeBusiness business_;
    std::vector<std::string> boxes_;
    INT_PTR boxAnswer_ = IDOK;
};

}  // namespace kvframetest
