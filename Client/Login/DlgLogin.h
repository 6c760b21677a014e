#pragma once
// CDlgLogin: the dialog in which the operator enters the platform's address and port, the
// user name and password, the auto-login choice and, folded away until asked for, the local
// address, the media port and the media transport. Login checks the entries, creates the
// local server, runs the login progress window and, on success, stores the update server's
// address and the auto-login record and ends with OK.
#include <string>

#include "Platform/Ui/ComboBox.h"
#include "Common/Domain/LocalRecords.h"
#include "Platform/Ui/Brush.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Static.h"
#include "UiKit/CustomCheckbox.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"

class IBusiness;

class CDlgLogin : public CDlgBaseMode {
public:
    enum ControlId : UINT {
        kServerIpLabel = 3001,
        kPortLabel = 3002,
        kUserLabel = 3003,
        kPasswordLabel = 3004,
        kLocalIpLabel = 3005,
        kMediaPortLabel = 3006,  // also the transport label
        kAdvancedLabel = 3007,
        kSeparator = 3008,
        kServerIpEdit = 3009,
        kPortEdit = 3010,
        kUserCombo = 3011,
        kPasswordEdit = 3012,
        kLocalIpCombo = 3013,
        kMediaPortEdit = 3014,
        kTransportCombo = 3015,
        kAutoLoginCheck = 3016,
        kAdvancedGroup = 3017,
        kExpandButton = 3018,
        kCollapseButton = 3019,
        kLoginButton = 3020,
        kCancelButton = 3021,
    };
    static constexpr int kAdvancedHeight = 111;

    explicit CDlgLogin(IBusiness* business, CWnd* parent = nullptr);

    void SetLoginInfo(KvDOMAIN::LoginInfo info) { loginInfo_ = info; }
    void GetLoginInfo(KvDOMAIN::LoginInfo& info) const { info = loginInfo_; }
    // Where the update server's address goes; "ClientUpdate.ini" beside the program unless set.
    void SetUpdateIniPath(const std::string& path) { updateIniPath_ = path; }
    bool IsExpanded() const { return expanded_; }

    BOOL OnInitDialog() override;
    void OnOK() override { OnButtonLogin(); }

    void OnButtonLogin();
    void OnExpand();
    void OnCollapse();

    // The controls, for the tests.
    CCustomEdit& ServerIpEdit() { return serverIp_; }
    CCustomEdit& PortEdit() { return port_; }
    CComboBox& UserCombo() { return user_; }
    CCustomEdit& PasswordEdit() { return password_; }
    CComboBox& LocalIpCombo() { return localIp_; }
    CCustomEdit& MediaPortEdit() { return mediaPort_; }
    CComboBox& TransportCombo() { return transport_; }
    CCustomCheckbox& AutoLoginCheck() { return autoLogin_; }

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    void CreateControls();
    void InitCtrlValue();
    void Layout();
    void ShowAdvanced(bool show);
    // False, after its message, when the media port is empty or odd.
    // A user name or password: told when missing or longer than limit.
    bool CheckEntry(const std::string& text, const char* missing, const char* tooLong,
                    size_t limit);
    bool CheckMediaPort(int* mediaPort);
    void Tell(const char* text, int kind = 2);

    IBusiness* business_;
    KvDOMAIN::LoginInfo loginInfo_;
    LoginDialogStyle loginStyle_;
    CBrush dialogBrush_;
    CBrush editBrush_;
    CBrush lineBrush_;  // the separator
    CFont font_;
    std::string updateIniPath_;
    bool expanded_ = false;

    CFontStatic serverIpLabel_, portLabel_, userLabel_, passwordLabel_;
    CFontStatic localIpLabel_, mediaPortLabel_, transportLabel_, advancedLabel_;
    CStatic separator_;
    CCustomEdit serverIp_, port_, password_, mediaPort_;
    CComboBox user_, localIp_, transport_;
    CCustomCheckbox autoLogin_;
    CStatic advancedGroup_;
    CPngButton expand_, collapse_, login_, cancel_;
};
