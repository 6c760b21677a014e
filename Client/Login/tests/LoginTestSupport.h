#pragma once
// What the login tests share: a loaded skin, the business double, and one modal handler that
// answers every message box (noting its text and kind), lets the progress window end as its
// worker's notice ends it and runs the test's steps inside the login dialog.
#include <functional>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Login/DlgLogin.h"
#include "Client/Login/DlgLoginning.h"
#include "Client/Host/ShellContext.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/KitTestSupport.h"

namespace logintest {

struct Shown {
    std::string text;
    int kind;
};

class LoginTest : public kittest::KitTest {
protected:
    void SetUp() override {
        kittest::KitTest::SetUp();
        SetShellSkinModule(skin_);
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) {
                shown.push_back(Shown{box->GetMessageText(), box->GetMessageType()});
                return IDOK;
            }
            if (auto* progress = dynamic_cast<CDlgLoginning*>(&dialog)) {
                // A failure's notice hides the window and shows its message box, which may run
                // this answer: the notice ends the window with Cancel after the box.
                if (progress->GetLoginCode() != 0 && !progress->IsWindowVisible())
                    return IDCANCEL;
                progressSeenVisible = progressSeenVisible || progress->IsWindowVisible();
                progress->GetWindowRect(&progressRect);
                // Otherwise the window ends on its worker's notice, delivered inside this wait.
                uitest::WaitFor([progress] { return !progress->IsInModalLoop(); });
                return progress->GetResult() == 0 ? IDOK : IDCANCEL;
            }
            if (auto* login = dynamic_cast<CDlgLogin*>(&dialog)) {
                if (inLogin)
                    inLogin(*login);
                return IDCANCEL;
            }
            return IDCANCEL;
        });
    }
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        SetShellSkinModule(0);
        kittest::KitTest::TearDown();
    }

    FakeBusiness business;
    std::vector<Shown> shown;
    bool progressSeenVisible = false;
    CRect progressRect;  // screen rectangle of the last progress window seen
    std::function<void(CDlgLogin&)> inLogin;
};

}  // namespace logintest
