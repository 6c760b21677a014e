#pragma once
// CDlgModifyPSW: the logged-in operator changes his platform password. The entries are
// checked against the current login's password, the platform is asked to change it, and the
// dialog ends with OK only after the platform accepted and the operator was told to log in
// again.
#include <functional>

#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class IBusiness;

class CDlgModifyPSW : public CDlgBaseMode {
public:
    static constexpr UINT kUserLabelId = 1124;
    static constexpr UINT kOldLabelId = 1125;
    static constexpr UINT kNewLabelId = 1126;
    static constexpr UINT kConfirmLabelId = 1127;
    static constexpr UINT kUserEditId = 1225;
    static constexpr UINT kOldEditId = 1325;
    static constexpr UINT kNewEditId = 1326;
    static constexpr UINT kConfirmEditId = 1327;
    static constexpr UINT kModifyButtonId = 1329;
    static constexpr UINT kCancelButtonId = 1330;
    static constexpr size_t kMaxPasswordBytes = 20;

    // The business manager's RequestChangePW (new password, changed flag).
    using ChangePassword = std::function<long(const char* password, bool& changed)>;

    CDlgModifyPSW(CWnd* parent, IBusiness* business, ChangePassword change);

    BOOL OnInitDialog() override;
    void OnOK() override { OnBtnModify(); }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnBtnModify();
    void ClearNewPasswords();

    IBusiness* business_;
    ChangePassword change_;
    CFontStatic userLabel_, oldLabel_, newLabel_, confirmLabel_;
    CCustomEdit userEdit_, oldEdit_, newEdit_, confirmEdit_;
    CPngButton modifyButton_, cancelButton_;
};
