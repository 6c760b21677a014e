/*
 * Builds the login dialog, checks what the operator typed and carries the login through to a
 * stored record. OnInitDialog loads the style, creates the controls, fills them from loginInfo_
 * and the business object, and then places them. Folding the advanced part changes the window
 * height, and Layout puts the controls in place for the new size. OnButtonLogin stops at the first
 * bad entry, then creates the local server and runs the progress window. Only a successful login
 * writes the update address, refreshes loginInfo_ and ends the dialog, so GetLoginInfo should be
 * read after OK.
 */
#include "Client/Login/DlgLogin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Business/IBusiness.h"
#include "Client/Frame/FrameControls.h"
#include "Client/Host/ShellContext.h"
#include "Client/Login/DlgLoginning.h"
#include "Client/Login/LoginTemplates.h"
#include "Client/Login/LoginTexts.h"
#include "Client/Update/ProfileIni.h"
#include "Common/Technic/IpAddress.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"

namespace {

// Both limits are compared with std::string::size(), so they count bytes and not characters.
constexpr size_t kMaxUserName = 40;
constexpr size_t kMaxPassword = 20;
// WS_VISIBLE is left out because these lists belong to the folded part; ShowAdvanced decides when
// they appear.
constexpr DWORD kComboList = WS_CHILD | WS_TABSTOP | CComboBox::kDropDownList;

// A decimal port of 1 to 65535, or 0 when the text is none.
int PortNumber(const std::string& text) {
    // The five-digit limit keeps atoi within range, and the digit check refuses signs and spaces.
    // "5060" gives 5060, while "70000", "-1" and "" give 0.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int value = std::atoi(text.c_str());
    return value <= 65535 ? value : 0;
}

void CopyText(char* target, size_t size, const std::string& text) {
    // snprintf cuts a text that is too long and still ends it with a zero byte, so at most size -
    // 1 bytes are copied.
    std::snprintf(target, size, "%s", text.c_str());
}

}  // namespace

CDlgLogin::CDlgLogin(IBusiness* business, CWnd* parent)
    : CDlgBaseMode(kLoginTemplate, parent),
      business_(business),
      updateIniPath_(ShellProgramFolder() + "ClientUpdate.ini") {
    RegisterLoginTemplates();
}

// The order matters: the brushes, the font and the label colours need loginStyle_, InitCtrlValue
// needs the controls, and Layout moves windows that must already exist.
BOOL CDlgLogin::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetWindowText("登录");
    SkinXml::GetInstance()->GetLoginDialogStyle("Function", "Login", loginStyle_);
    dialogBrush_.CreateSolidBrush(loginStyle_.fieldBkColor.ToColorRef());
    editBrush_.CreateSolidBrush(loginStyle_.inputBkColor.ToColorRef());
    lineBrush_.CreateSolidBrush(loginStyle_.inputTextColor.ToColorRef());
    // CreatePointFont takes tenths of a point, so a size of 9 becomes 90. A style without a size
    // falls back to the same 9 points.
    font_.CreatePointFont(loginStyle_.fontSize > 0 ? loginStyle_.fontSize * 10 : 90,
                          loginStyle_.fontFace.c_str());
    SetTitleOffset(160);
    DialogStyle modal;
    if (SkinXml::GetInstance()->GetBaseModalStyle(modal))
        SetTitleFont(modal.captionFontFace, modal.captionFontSize, modal.captionTextColor.ToColorRef());
    SetTitle("登录");
    CreateControls();
    InitCtrlValue();
    Layout();
    // A second start of the client brings this dialog to the front while the login runs.
    MarkInstanceWindow(GetSafeHwnd());
    return TRUE;
}

void CDlgLogin::CreateControls() {
    // A placeholder for every control; Layout gives them their real places.
    const CRect none(0, 0, 10, 10);
    // First, so that the fields it frames lie above it.
    advancedGroup_.Create("高级参数配置", WS_CHILD | BS_GROUPBOX, none, this, kAdvancedGroup);
    advancedGroup_.SetFont(&font_);
    kvframe::MakeLabel(serverIpLabel_, this, kServerIpLabel, "服务器IP:", 0, none);
    kvframe::MakeLabel(portLabel_, this, kPortLabel, "端口号:", 0, none);
    kvframe::MakeLabel(userLabel_, this, kUserLabel, "用户名:", 0, none);
    kvframe::MakeLabel(passwordLabel_, this, kPasswordLabel, "密码:", 0, none);
    kvframe::MakeLabel(localIpLabel_, this, kLocalIpLabel, "本机IP:", 0, none);
    kvframe::MakeLabel(mediaPortLabel_, this, kMediaPortLabel, "媒体端口(偶数):", 0, none);
    kvframe::MakeLabel(transportLabel_, this, kMediaPortLabel, "通信协议:", 0, none);
    kvframe::MakeLabel(advancedLabel_, this, kAdvancedLabel, "高级参数配置", CFontStatic::kCentred,
                       none);
    separator_.Create("", WS_CHILD | WS_VISIBLE, none, this, kSeparator);
    kvframe::MakeEdit(serverIp_, this, kServerIpEdit, WS_TABSTOP | ES_AUTOHSCROLL, none);
    kvframe::MakeEdit(port_, this, kPortEdit, WS_TABSTOP | ES_AUTOHSCROLL, none);
    user_.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CComboBox::kDropDown, none,
                 this, kUserCombo);
    kvframe::MakeEdit(password_, this, kPasswordEdit, WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL,
                      none);
    localIp_.Create(kComboList, none, this, kLocalIpCombo);
    kvframe::MakeEdit(mediaPort_, this, kMediaPortEdit, WS_TABSTOP | ES_NUMBER, none);
    transport_.Create(kComboList, none, this, kTransportCombo);
    // The positions carry meaning: InitCtrlValue and OnButtonLogin treat index 0 as protocol 2
    // (TCP) and index 1 as protocol 3 (RTP).
    transport_.InsertString(0, "TCP");
    transport_.InsertString(1, "RTP");
    for (CWnd* box : {static_cast<CWnd*>(&user_), static_cast<CWnd*>(&localIp_),
                      static_cast<CWnd*>(&transport_)})
        box->SetFont(&font_);
    autoLogin_.Create("启用自动登录", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, none,
                      this, kAutoLoginCheck);
    autoLogin_.SetFont(&font_);
    // Labels in the login dialog's own colours.
    TextStyle base;
    SkinXml::GetInstance()->GetBaseStaticStyle(base);
    const COLORREF text = loginStyle_.inputTextColor.ToColorRef();
    for (CFontStatic* label : {&serverIpLabel_, &portLabel_, &userLabel_, &passwordLabel_,
                               &localIpLabel_, &mediaPortLabel_, &transportLabel_, &advancedLabel_}) {
        // The font comes from the skin's base static style, while the colours come from the login
        // style.
        label->SetTextFont(base.fontFace.c_str(), base.fontSize, text, 0);
        label->SetBkColor(loginStyle_.fieldBkColor.ToColorRef());
    }
    const HMODULE skin = GetSkinModule();
    // The glyphs keep the buttons visible in a skin without their images.
    kvframe::MakeButton(expand_, this, kExpandButton, skin, 137, "▼", none);
    kvframe::MakeButton(collapse_, this, kCollapseButton, skin, 136, "▲", none);
    kvframe::MakeButton(login_, this, kLoginButton, skin, kvframe::kButtonStrip, "登录", none);
    kvframe::MakeButton(cancel_, this, kCancelButton, skin, kvframe::kButtonStrip, "取消", none);
    // Starts folded, and settles which of the two arrow buttons is visible, since both are placed
    // on the same spot.
    ShowAdvanced(false);
}

// Without a business object only the server address and port are filled in; the user, local
// address, media port and transport stay as created.
void CDlgLogin::InitCtrlValue() {
    serverIp_.SetWindowText(loginInfo_.ServerIp);
    if (loginInfo_.PortNum > 0)
        port_.SetWindowText(std::to_string(loginInfo_.PortNum).c_str());
    if (business_ == nullptr)
        return;
    std::vector<std::string> names;
    const int listed = business_->GetLoginUserNameList(names);
    if (listed == 0) {
        for (size_t i = 0; i < names.size(); ++i)
            user_.InsertString(static_cast<int>(i), names[i].c_str());
        if (!names.empty()) {
            // Preselects the last name in the list. With three names that is index 2.
            user_.SetCurSel(static_cast<int>(names.size()) - 1);
            user_.SetFocus();
        }
    } else {
        business_->WriteDebugLog(KV_LOG_DEBUG, "GetLoginUserNameList failed : %d", listed);
    }
    std::vector<std::string> addresses;
    GetLocalIpList(addresses);
    // Starts with the first address, or -1 when there is none. The stored address replaces it if
    // this machine still has it; otherwise the first one stays selected.
    int selected = addresses.empty() ? -1 : 0;
    for (size_t i = 0; i < addresses.size(); ++i) {
        localIp_.InsertString(static_cast<int>(i), addresses[i].c_str());
        if (addresses[i] == loginInfo_.LocalIp)
            selected = static_cast<int>(i);
    }
    localIp_.SetCurSel(selected);
    // A negative stored port is shown as 0, a value that CheckMediaPort accepts.
    mediaPort_.SetWindowText(std::to_string(loginInfo_.AVPort < 0 ? 0 : loginInfo_.AVPort).c_str());
    transport_.SetCurSel(loginInfo_.Protocol == 2 ? 0 : 1);
    autoLogin_.SetCheck(loginInfo_.IsAutoLogin ? 1 : 0);
}

void CDlgLogin::Layout() {
    // A size message can arrive before CreateControls has run, and there is nothing to place then.
    if (serverIp_.GetSafeHwnd() == 0)
        return;
    CRect client;
    GetClientRect(&client);
    CFontStatic* labels[] = {&serverIpLabel_, &portLabel_, &userLabel_, &passwordLabel_};
    CWnd* fields[] = {&serverIp_, &port_, &user_, &password_};
    for (int i = 0; i < 4; ++i) {
        // Rows are 34 apart, so the labels sit at 70, 104, 138 and 172. Each field starts 2 higher
        // because it is 20 high against the label's 16.
        const int y = 70 + 34 * i;
        labels[i]->MoveWindow(27, y, 90, 16);
        fields[i]->MoveWindow(125, y - 2, 195, 20);
    }
    // Works out as 70 + 102 + 32 = 204, the top of the advanced block whether folded or open.
    const int block = 70 + 34 * 3 + 16 + 16;  // 16 below the password label
    advancedLabel_.MoveWindow(35, block, 75, 16);
    expand_.MoveWindow(109, block - 2, 16, 17);
    collapse_.MoveWindow(109, block - 2, 16, 17);
    separator_.MoveWindow(125, block + 6, 190, 2);
    advancedGroup_.MoveWindow(27, block, 322 - 27, 131);
    CFontStatic* advancedLabels[] = {&localIpLabel_, &mediaPortLabel_, &transportLabel_};
    CWnd* advancedFields[] = {&localIp_, &mediaPort_, &transport_};
    for (int i = 0; i < 3; ++i) {
        // The advanced rows fall at 234, 268 and 302, inside the group frame that runs from 204 to
        // 335.
        const int y = block + 30 + 34 * i;
        advancedLabels[i]->MoveWindow(37, y, 90, 16);
        advancedFields[i]->MoveWindow(135, y - 2, 175, 20);
    }
    // The buttons hang from the bottom edge, so they and the auto-login box move down by
    // themselves when the window grows.
    const int buttonsTop = client.bottom - 60;
    // Leaves room for a gap of 3, the 92 wide cancel button and a margin of 20. In a client 350
    // wide, login spans 143 to 235 and cancel 238 to 330.
    const int loginRight = client.right - (3 + 92 + 20);
    login_.MoveWindow(loginRight - 92, buttonsTop, 92, 28);
    cancel_.MoveWindow(loginRight + 3, buttonsTop, 92, 28);
    autoLogin_.MoveWindow(125, buttonsTop - 40, 195, 20);
}

void CDlgLogin::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    Layout();
}

void CDlgLogin::OnPaint() {
    CPaintDC dc(this);
    DrawBackground(&dc);
    CRect client;
    GetClientRect(&client);
    // Painted after DrawBackground so that the login colour covers the body while the caption and
    // the border stay as the base drew them.
    dc.FillSolidRect(CRect(client.left + kBodyInset, client.top + kCaptionHeight,
                           client.right - kBodyInset, client.bottom - kBodyInset),
                     loginStyle_.fieldBkColor.ToColorRef());
}

BOOL CDlgLogin::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kLoginButton: OnButtonLogin(); return TRUE;
        case kCancelButton: OnCancel(); return TRUE;
        case kExpandButton: OnExpand(); return TRUE;
        case kCollapseButton: OnCollapse(); return TRUE;
        default: return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

// The base is asked first, and its brush stands for every control not picked out below. The
// brushes returned here are members because they must outlive the call.
HBRUSH CDlgLogin::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CDlgBaseMode::OnCtlColor(dc, wnd, ctlColor);
    if (wnd == nullptr || dc == nullptr)
        return brush;
    const int id = wnd->GetDlgCtrlID();
    if (id == kAutoLoginCheck || id == kAdvancedGroup) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(loginStyle_.inputTextColor.ToColorRef());
        return &dialogBrush_;
    }
    if (id == kSeparator)
        return &lineBrush_;
    if (id == kServerIpEdit || id == kPortEdit || id == kPasswordEdit || id == kMediaPortEdit)
        return &editBrush_;
    return brush;
}

// Switches two opposite sets: the advanced fields with their frame and collapse arrow, and the
// folded heading with its line and expand arrow. The window height is left to the callers.
void CDlgLogin::ShowAdvanced(bool show) {
    const int on = show ? SW_SHOW : SW_HIDE;
    const int off = show ? SW_HIDE : SW_SHOW;
    for (CWnd* w : {static_cast<CWnd*>(&advancedGroup_), static_cast<CWnd*>(&collapse_),
                    static_cast<CWnd*>(&localIpLabel_), static_cast<CWnd*>(&mediaPortLabel_),
                    static_cast<CWnd*>(&transportLabel_), static_cast<CWnd*>(&localIp_),
                    static_cast<CWnd*>(&mediaPort_), static_cast<CWnd*>(&transport_)})
        w->ShowWindow(on);
    for (CWnd* w : {static_cast<CWnd*>(&advancedLabel_), static_cast<CWnd*>(&expand_),
                    static_cast<CWnd*>(&separator_)})
        w->ShowWindow(off);
    expanded_ = show;
}

void CDlgLogin::OnExpand() {
    // The guard keeps a repeated call from adding kAdvancedHeight a second time.
    if (expanded_)
        return;
    ShowAdvanced(true);
    CRect r;
    GetWindowRect(&r);
    // SWP_NOMOVE makes the two zero coordinates count for nothing; only the height changes, by
    // 111.
    SetWindowPos(0, 0, 0, r.Width(), r.Height() + kAdvancedHeight, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
}

void CDlgLogin::OnCollapse() {
    if (!expanded_)
        return;
    int mediaPort = 0;
    // A bad media port keeps the part open, so the operator can still see and correct the field
    // the message is about.
    if (!CheckMediaPort(&mediaPort))
        return;
    ShowAdvanced(false);
    CRect r;
    GetWindowRect(&r);
    SetWindowPos(0, 0, 0, r.Width(), r.Height() - kAdvancedHeight, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
}

void CDlgLogin::Tell(const char* text, int kind) { ShowMessageBox(text, "提示", kind); }

bool CDlgLogin::CheckEntry(const std::string& text, const char* missing, const char* tooLong,
                           size_t limit) {
    if (text.empty()) {
        Tell(missing);
        return false;
    }
    if (text.size() > limit) {
        // The limit is joined to the message, so a user name that is too long ends in "40" and a
        // password in "20".
        Tell((tooLong + std::to_string(limit)).c_str());
        return false;
    }
    return true;
}

bool CDlgLogin::CheckMediaPort(int* mediaPort) {
    const std::string text = mediaPort_.GetWindowText();
    const int value = PortNumber(text);
    // PortNumber gives 0 for both a bad text and a real zero, so the digits are looked at again.
    // "0" passes as port 0, while "" and "70000" are refused.
    if (text.empty() || (value == 0 && text.find_first_not_of('0') != std::string::npos)) {
        Tell("请输入媒体端口");
        return false;
    }
    // The port must be even: 5060 passes and 5061 is refused. Zero passes as well.
    if (value % 2 != 0) {
        Tell("媒体端口必须是偶数", 3);
        return false;
    }
    *mediaPort = value;
    return true;
}

// The checks run in the order of the fields and each one returns after its own message, so the
// operator sees one complaint at a time. Nothing is created or stored until all have passed.
void CDlgLogin::OnButtonLogin() {
    if (business_ == nullptr)
        return;
    const std::string serverIp = serverIp_.GetWindowText();
    if (serverIp.empty()) {
        Tell("请输入IP");
        return;
    }
    if (!IsValidIpText(serverIp)) {
        Tell("IP格式错误");
        return;
    }
    const int port = PortNumber(port_.GetWindowText());
    if (port == 0) {
        Tell("请输入端口号");
        return;
    }
    const std::string userName = user_.GetWindowText();
    if (!CheckEntry(userName, "请输入用户名", "用户名长度超过限定字符长度:", kMaxUserName))
        return;
    const std::string password = password_.GetWindowText();
    if (!CheckEntry(password, "请输入密码", "密码长度超过限定字符长度:", kMaxPassword))
        return;
    const std::string localIp = localIp_.GetWindowText();
    int mediaPort = 0;
    if (!CheckMediaPort(&mediaPort))
        return;
    // Index 0 is TCP and gives 2; anything else, including no selection, gives 3.
    const int protocol = transport_.GetCurSel() == 0 ? 2 : 3;

    const long created = business_->CreateServer(protocol, mediaPort, localIp.c_str(), 0);
    if (created != 0) {
        Tell(CreateServerFailureText(created).c_str());
        // The server is destroyed after a failed creation too, so the next attempt starts again
        // with CreateServer.
        business_->DestroyServer();
        return;
    }
    CDlgLoginning progress(business_);
    progress.SetLoginParam(serverIp, port, userName, password);
    CRect own;
    GetWindowRect(&own);
    progress.SetStartedFrom(own);
    // Any end other than OK counts as no login. The local server is taken down, and this dialog
    // stays open with the entries for another try.
    if (progress.DoModal() != IDOK) {
        business_->DestroyServer();
        return;
    }
    // The update check reads its server from here: the platform's address, its port plus 2.
    kvupdate::WriteProfileString(updateIniPath_, "Update", "IP", serverIp);
    kvupdate::WriteProfileString(updateIniPath_, "Update", "Port", std::to_string(port + 2));

    // loginInfo_ is updated only now, so a failed attempt leaves the earlier values for
    // GetLoginInfo.
    CopyText(loginInfo_.ServerIp, sizeof(loginInfo_.ServerIp), serverIp);
    loginInfo_.PortNum = port;
    CopyText(loginInfo_.UserName, sizeof(loginInfo_.UserName), userName);
    CopyText(loginInfo_.Password, sizeof(loginInfo_.Password), password);
    CopyText(loginInfo_.LocalIp, sizeof(loginInfo_.LocalIp), localIp);
    loginInfo_.AVPort = mediaPort;
    loginInfo_.Protocol = protocol;
    loginInfo_.IsAutoLogin = autoLogin_.GetCheck() == 1;
    // The password is kept only for the automatic login that needs it.
    KvDOMAIN::LoginInfo stored = loginInfo_;
    if (!stored.IsAutoLogin)
        std::memset(stored.Password, 0, sizeof(stored.Password));
    // The copy is saved, so loginInfo_ keeps the password for the caller even when the stored
    // record has it zeroed. A failed save is only logged and does not undo the login.
    const int saved = business_->SaveAutoLoginInfo(stored);
    if (saved != 0)
        business_->WriteDebugLog(KV_LOG_DEBUG, "SaveAutoLoinInfo失败:%d", saved);
    EndDialog(IDOK);
}
