/*
 * Runs the blocking Login on a worker thread while the window's own thread keeps painting and
 * handling messages. OnInitDialog places and styles the window, then starts the worker, so
 * SetLoginParam and SetStartedFrom have to be called before the dialog is run. The worker leaves
 * its outcome in two atomics and posts WM_LOGIN_RESULT; WindowProc passes that to OnLoginResult,
 * which joins the worker, tells a failure and ends the dialog.
 */
#include "Client/Login/DlgLoginning.h"

#include <algorithm>

#include "Business/IBusiness.h"
#include "Client/Host/ShellContext.h"
#include "Client/Login/LoginTemplates.h"
#include "Client/Login/LoginTexts.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/WindowHandle.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/SkinXml.h"

namespace {
const char* const kLoginningText = "正在登录,请稍后";
// Between the progress window and the window it was started from.
constexpr int kGap = 8;
}

CDlgLoginning::CDlgLoginning(IBusiness* business, CWnd* parent)
    : CDlgDotsProgress(kLoginningTemplate, parent, kLoginningText, 3, kDotsMs),
      business_(business) {
    RegisterLoginTemplates();
}

// The worker reads this object's strings, so it is joined before the members are destroyed.
CDlgLoginning::~CDlgLoginning() { JoinWorker(); }

void CDlgLoginning::SetLoginParam(const std::string& serverIp, int port,
                                  const std::string& userName, const std::string& password) {
    serverIp_ = serverIp;
    port_ = port;
    userName_ = userName;
    password_ = password;
}

// A 351 wide window at left 784 and a 270 wide one give x = 784 + 81 / 2 = 824. The left and top
// limits are applied last, so a window larger than the work area keeps its top left corner inside.
CRect CDlgLoginning::PlaceBeside(const CRect& startedFrom, const CSize& size,
                                 const CRect& workArea) {
    long x = startedFrom.left + (startedFrom.Width() - size.cx) / 2;
    long y = startedFrom.bottom + kGap;
    if (y + size.cy > workArea.bottom) y = startedFrom.top - kGap - size.cy;
    x = std::max(workArea.left, std::min(x, workArea.right - size.cx));
    y = std::max(workArea.top, std::min(y, workArea.bottom - size.cy));
    return CRect(x, y, x + size.cx, y + size.cy);
}

BOOL CDlgLoginning::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!startedFrom_.IsRectEmpty()) {
        CRect own;
        GetWindowRect(&own);
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        MoveWindow(PlaceBeside(startedFrom_, CSize(own.Width(), own.Height()), CRect(work)),
                   FALSE);
    }
    WindowStyle window;
    if (SkinXml::GetInstance()->GetWindowStyle("Function", "Loginning", "Dialog", window))
        background_ = window.bkColor.ToColorRef();
    TextStyle text;
    SkinXml::GetInstance()->GetTextStyle("Function", "Loginning", "Static", text);
    CRect client;
    GetClientRect(&client);
    CreateLine(CRect(client.left + 70, 35, client.left + 70 + 250, 55), text, background_);
    const HWND self = GetSafeHwnd();
    worker_ = std::thread([this, self] {
        const long code = business_ == nullptr
                              ? -1
                              : business_->Login(serverIp_.c_str(), port_, userName_.c_str(),
                                                 password_.c_str());
        // The outcome is told on the GUI thread, the only one that may show a window.
        code_ = code < 0 ? code : 0;
        // Login results above 0 count as success too. Both values are stored before the post, so
        // the handler finds them set.
        result_ = code < 0 ? -1 : 0;
        ::PostMessage(self, WM_LOGIN_RESULT, 0, code < 0 ? -1 : 0);
    });
    return TRUE;
}

LRESULT CDlgLoginning::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LOGIN_RESULT) {
        OnLoginResult(lParam);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgLoginning::OnLoginResult(LPARAM outcome) {
    if (outcome != 0 && outcome != -1)
        return;
    // The post is the worker's last step, so this wait is short.
    JoinWorker();
    if (outcome == -1) {
        ShowWindow(SW_HIDE);
        const long code = code_;
        ShowMessageBox(LoginFailureText(code).c_str(), "提示", 2);
        // A null business also arrives here, as code -1.
        if (business_ != nullptr)
            business_->WriteDebugLog(KV_LOG_DEBUG, "登录失败:%ld", code);
        EndDialog(IDCANCEL);
        return;
    }
    EndDialog(IDOK);
}

void CDlgLoginning::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, background_);
}
