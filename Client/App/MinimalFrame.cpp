/*
 * Builds a plain frame whose view bar fills the client area and whose home panel lies inside that
 * bar. Create makes the windows, registers them with the UI manager, and then waits in a nested
 * event loop until the loader's message reaches WindowProc. After that, resizing flows from OnSize
 * to the panels and on to the plug-ins. Both the window's close and the UI manager's close
 * callback end in PlainClose, which runs its steps once, guarded by closed_.
 */
#include "Client/App/MinimalFrame.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>

#include "Business/IBusiness.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/SkinXml.h"

// The frame's plain child panels: the client view bar and the home page, in the skin's
// dialog colour.
class CMinimalFrame::Panel : public CWndT<QWidget> {
public:
    explicit Panel(const char* title) : title_(title) {}
    void SetTitle(const std::string& title) {
        title_ = title;
        Invalidate();
    }

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        WindowStyle style;
        // Without a base dialog style from the skin, the panel falls back to a fixed dark grey.
        const COLORREF colour = SkinXml::GetInstance()->GetBaseDlgStyle(style)
                                    ? style.bkColor.ToColorRef()
                                    : RGB(36, 38, 42);
        dc.FillSolidRect(&client, colour);
        if (!title_.empty()) {
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(128, 128, 128));
            dc.DrawText(title_.c_str(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
    }

private:
    std::string title_;
};

CMinimalFrame::CMinimalFrame()
    : viewBar_(std::make_unique<Panel>("")), home_(std::make_unique<Panel>("Halvo-5100")) {}

CMinimalFrame::~CMinimalFrame() {
    // The UI manager was given raw pointers to these panels, so they are withdrawn before the
    // members that own them are destroyed.
    CUIManager* ui = CUIManager::GetInstance();
    ui->UnregisterPanel(home_.get());
    ui->UnregisterPanel(viewBar_.get());
    ui->UnregisterPanel(this);
}

bool CMinimalFrame::Create(IBusiness* business) {
    business_ = business;
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The frame never exceeds the work area: 1920 by 1040 gives 1280 by 800, while 1024 by 740
    // gives 1024 by 740.
    const int width = std::min<int>(1280, work.right - work.left);
    const int height = std::min<int>(800, work.bottom - work.top);
    const CRect rect(work.left, work.top, work.left + width, work.top + height);
    if (!CreateEx(0, nullptr, "Halvo-5100", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, rect, nullptr, 0))
        return false;
    CRect client;
    GetClientRect(&client);
    viewBar_->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, client, this, 1);
    // The home panel is a child of the view bar, not of the frame, so it moves and hides with the
    // bar.
    home_->CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, client, viewBar_.get(), 2);

    CUIManager* ui = CUIManager::GetInstance();
    ui->RegisterPanel(viewBar_.get(), PanelNames::kClientViewBar);
    ui->RegisterPanel(home_.get(), PanelNames::kHome);
    ui->RegisterPanel(this, PanelNames::kNavigationBar);
    // The panels are registered and the main window is set before Activate and LoadPlugIns run,
    // since both work through the UI manager.
    ui->SetMainWindow(GetSafeHwnd());
    ui->SetPlainClose([this] { PlainClose(); });
    ui->SetBusiness(business);
    // A null business is allowed: the frame then stands without supervision and the home page
    // keeps its plain title.
    if (business != nullptr) {
        business->StartReconnect(true);
        business->KeepAlive(5, 2);
        // The home page says who is logged in where.
        std::string user;
        std::string password;
        business->GetMyUserName(user, password);
        std::fill(password.begin(), password.end(), '\0');
        char platformId[21] = {};
        business->GetPlatformId(platformId, sizeof(platformId));
        home_->SetTitle("Halvo-5100    用户: " + user + "    平台: " + platformId);
    }
    ui->Activate(PlugInIds::kHome, -1);
    LoadPlugIns();
    return true;
}

void CMinimalFrame::LoadPlugIns() {
    CUIManager* ui = CUIManager::GetInstance();
    // The target is set before loading starts, so that even a very quick scan has a window to
    // notify.
    ui->SetLoadNotify(WM_PLUGINS_LOADED, GetSafeHwnd());
    // When no loading starts there is no notice to wait for, and the loop below would not end.
    if (ui->StartPlugInLoading()) {
        // The loader always posts its notice when its scan is over.
        QEventLoop wait;
        // The loop sleeps between events but still dispatches them; that is how WindowProc gets to
        // set the flag.
        while (!pluginsLoaded_)
            wait.processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::vector<int> ids;
    ui->GetIds(ids);
    for (int id : ids)
        ui->CreatePlugInWindow(id, false);
}

LRESULT CMinimalFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLUGINS_LOADED) {
        pluginsLoaded_ = true;
        return 0;
    }
    return CWndT<QWidget>::WindowProc(message, wParam, lParam);
}

void CMinimalFrame::SetResolution(int mode) {
    struct Size {
        int width;
        int height;
    };
    // Modes 1 and 2 change the size and keep the position, mode 0 fills the work area, and other
    // values change nothing.
    if (mode == 1 || mode == 2) {
        const Size size = mode == 1 ? Size{1024, 768} : Size{1280, 1024};
        SetWindowPos(0, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER);
    } else if (mode == 0) {
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        MoveWindow(&work);
    }
}

void CMinimalFrame::OnSize(UINT type, int cx, int cy) {
    CWndT<QWidget>::OnSize(type, cx, cy);
    // Size messages can arrive while the frame's own window is being created, before the view bar
    // has one.
    if (viewBar_->GetSafeHwnd() == 0)
        return;
    viewBar_->MoveWindow(0, 0, cx, cy);
    // Coordinates are relative to the view bar, so the same rectangle covers it completely.
    home_->MoveWindow(0, 0, cx, cy);
    RECT area{};
    if (CUIManager::GetInstance()->GetPlugInArea(&area))
        CUIManager::GetInstance()->ResizePlugIns(area.left, area.top, area.right, area.bottom);
}

void CMinimalFrame::OnClose() { PlainClose(); }

void CMinimalFrame::PlainClose() {
    if (closed_)
        return;
    // Set before the work starts, so that a close arriving during the steps below returns at once.
    closed_ = true;
    CUIManager* ui = CUIManager::GetInstance();
    ui->NotifyCloseAll();
    if (business_ != nullptr) {
        // The callback is detached before the logout, so it is no longer registered while the
        // session is being ended.
        business_->SetProcSrcReceiveResCallbackCallback(nullptr, nullptr);
        const long result = business_->Logout();
        business_->WriteDebugLog(KV_LOG_DEBUG, "客户端退出平台:<%ld>", result);
        CLocalLogInfo entry;
        entry.nType = 2;
        entry.nLogType = 0;
        entry.szDesc = "客户端退出平台";
        // The operator's entry records the logout's outcome, but a failed logout does not stop the
        // exit.
        entry.szNote = result == 0 ? "成功" : "失败";
        business_->WriteLocalLog(entry);
    }
    // The plug-ins' windows go while the windows they live in still stand.
    ui->PlugIns().DestroyAllWindows();
    DestroyWindow();
    QCoreApplication::quit();
}

bool CMinimalFrame::ShowTab(int id) {
    AddTab(id);
    return true;
}

bool CMinimalFrame::RemoveTab(int id) {
    // An id that has no tab leaves the list as it is, and the result is still true.
    tabs_.erase(std::remove(tabs_.begin(), tabs_.end(), id), tabs_.end());
    return true;
}

bool CMinimalFrame::AddTab(int id) {
    // An id appears at most once; adding it again keeps its old place.
    if (std::find(tabs_.begin(), tabs_.end(), id) == tabs_.end())
        tabs_.push_back(id);
    return true;
}

int CMinimalFrame::GetNeighbourTab(int id) {
    // The left neighbour is preferred, and the first tab takes its right one: with tabs 3, 7, 9,
    // id 7 gives 3 and id 3 gives 7. An unknown id or a lone tab gives 0.
    const auto it = std::find(tabs_.begin(), tabs_.end(), id);
    if (it == tabs_.end() || tabs_.size() < 2)
        return 0;
    return it == tabs_.begin() ? *(it + 1) : *(it - 1);
}
