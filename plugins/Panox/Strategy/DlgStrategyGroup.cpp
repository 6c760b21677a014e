#include "plugins/Panox/Strategy/DlgStrategyGroup.h"

#include <cstdint>
#include <vector>

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/WindowHandle.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/PanoxTemplates.h"
#include "plugins/Panox/Strategy/DecStrategySyncTask.h"
#include "plugins/Panox/Strategy/ResourceAnswer.h"
#include "plugins/Panox/Strategy/StrategySync.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

CDlgStrategyGroup* g_pStrategyGroup = nullptr;

namespace {

constexpr UINT WM_RESOURCE_ANSWER = WM_USER + 1502;  // lParam a heap ResourceAnswerTip

// The business library keeps its user values as they are: the tree's window handle, which
// finds nothing once the window went.
HWND WindowOf(void* user) { return static_cast<HWND>(reinterpret_cast<intptr_t>(user)); }
void* UserOf(HWND hwnd) { return reinterpret_cast<void*>(static_cast<intptr_t>(hwnd)); }

long SyncCallback(int /*first*/, int /*second*/, std::vector<KvDOMAIN::DecStrategySyncInfo>& list,
                  void* user) {
    if (user != nullptr) DECSTRATEGYSYNC::DecStrategySyncTask::GetInstance().Put(list);
    return 0;
}

long ServiceStatusCallback(int status, void* user) {
    if (user != nullptr)
        PostMessage(WindowOf(user), CDlgStrategyGroup::WM_DEC_SERVICE_STATUS,
                    static_cast<WPARAM>(status), 0);
    return 0;
}

// Answers come on a notification thread; the tip is shown on the GUI thread.
long ResourceCallback(int kind, int result, std::string& text, void* user) {
    if (user == nullptr) return 0;
    const panox::ResourceAnswerTip tip = panox::TipForResourceAnswer(kind, result, text);
    if (!tip.show) return 0;
    auto* copy = new panox::ResourceAnswerTip(tip);
    if (!PostMessage(WindowOf(user), WM_RESOURCE_ANSWER, 0, reinterpret_cast<LPARAM>(copy)))
        delete copy;
    return 0;
}

// The wall view as the synchronisation marks it, when it is there.
class ViewMarks : public panox::IWallMarks {
public:
    void SetTourCellsActive(std::string w, std::string s, std::string o, std::string t) override {
        if (g_pVideoWallMgr != nullptr) g_pVideoWallMgr->SetTourCellsActive(w, s, o, t);
    }
    void SetTourCellsIdle(std::string w, std::string s, std::string o, std::string t) override {
        if (g_pVideoWallMgr != nullptr) g_pVideoWallMgr->SetTourCellsIdle(w, s, o, t);
    }
    void ShowDisplayCamera(std::string w, std::string s, std::string o, std::string t,
                           std::string win, std::string tour, std::string cam) override {
        if (g_pVideoWallMgr != nullptr)
            g_pVideoWallMgr->ShowDisplayCamera(w, s, o, t, win, tour, cam);
    }
};

}  // namespace

CDlgStrategyGroup::CDlgStrategyGroup()
    : CDialog(panox::kStrategyGroupTemplate),
      m_model([this](const std::string& id) {
          KvDOMAIN::Camera camera;
          if (m_pBusiness != nullptr) m_pBusiness->GetCamera(id.c_str(), camera);
          return camera;
      }) {
    panox::RegisterPanoxTemplates();
}

CDlgStrategyGroup::~CDlgStrategyGroup() {
    if (g_pStrategyGroup == this) g_pStrategyGroup = nullptr;
}

BOOL CDlgStrategyGroup::Create(CWnd* parent) {
    return CDialog::Create(panox::kStrategyGroupTemplate, parent);
}

BOOL CDlgStrategyGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    if (SkinXml::GetInstance()->GetWindowStyle("Base", "Dialog", "BaseDlg", style))
        m_bkColor = style.bkColor;
    m_inbox = std::make_shared<Inbox>();
    m_inbox->window = GetSafeHwnd();
    std::shared_ptr<Inbox> inbox = m_inbox;
    DECSTRATEGYSYNC::DecStrategySyncTask::GetInstance().Start(
        [inbox](const KvDOMAIN::DecStrategySyncInfo& notice) {
            std::lock_guard<std::mutex> hold(inbox->lock);
            if (inbox->window == 0) return;
            inbox->notices.push_back(notice);
            // One wake-up for what is waiting: the GUI takes the whole inbox at once.
            if (inbox->notices.size() == 1) ::PostMessage(inbox->window, WM_SYNC_NOTICES, 0, 0);
        });
    if (m_pBusiness != nullptr) {
        m_pBusiness->SetProcDecStrategySynNotifyCallback(SyncCallback, UserOf(GetSafeHwnd()));
        m_pBusiness->SetProcDecOnWallServerStatusCallback(ServiceStatusCallback,
                                                          UserOf(GetSafeHwnd()));
        m_pBusiness->SetProcMonitorWallResUsageCallback(ResourceCallback, UserOf(GetSafeHwnd()));
    }
    return TRUE;
}

void CDlgStrategyGroup::Load() {
    std::vector<KvDOMAIN::MonitorWall> walls;
    m_pBusiness->GetMonitorWall(walls);
    for (const KvDOMAIN::MonitorWall& wall : walls) m_model.AddWall(wall);
    std::vector<KvDOMAIN::DecStrategy> strategies;
    m_pBusiness->GetDecStrategy(strategies);
    for (const KvDOMAIN::DecStrategy& strategy : strategies) {
        if (m_model.BuildStrategySubtree(strategy) && strategy.IsEnable != 0 && !m_bSubscribed) {
            m_pBusiness->Subscribe(1, true);
            m_bSubscribed = true;
        }
    }
}

void CDlgStrategyGroup::ShowPanel() {
    ShowWindow(SW_SHOW);
    if (m_bShown || m_pBusiness == nullptr) return;
    m_bShown = true;
    Load();
}

void CDlgStrategyGroup::ApplyNotices() {
    std::deque<KvDOMAIN::DecStrategySyncInfo> notices;
    {
        std::lock_guard<std::mutex> hold(m_inbox->lock);
        notices.swap(m_inbox->notices);
    }
    ViewMarks marks;
    for (const KvDOMAIN::DecStrategySyncInfo& notice : notices)
        panox::ApplySyncNotice(m_model, m_bSubscribed, notice, &marks);
}

void CDlgStrategyGroup::OnResourceAnswer(int kind, int result, const std::string& text) {
    ShowAnswer(panox::TipForResourceAnswer(kind, result, text));
}

void CDlgStrategyGroup::ShowAnswer(const panox::ResourceAnswerTip& tip) {
    if (tip.queryAgain) m_bRefresh = true;
    if (!tip.show) return;
    if (CDlgCommonInfoTip* shown = CDlgCommonInfoTip::GetInstance(panox::ImageModule()))
        shown->ShowTip(tip.text);
}

LRESULT CDlgStrategyGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYNC_NOTICES:
            ApplyNotices();
            return 0;
        case WM_DEC_SERVICE_STATUS:
            m_nServiceStatus = static_cast<int>(wParam);
            return 0;
        case WM_RESOURCE_ANSWER: {
            std::unique_ptr<panox::ResourceAnswerTip> tip(
                reinterpret_cast<panox::ResourceAnswerTip*>(lParam));
            if (tip != nullptr) ShowAnswer(*tip);
            return 0;
        }
        default:
            return CDialog::WindowProc(message, wParam, lParam);
    }
}

void CDlgStrategyGroup::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

BOOL CDlgStrategyGroup::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

// The sync callback cannot be withdrawn; it finds no task handler once this went. The other
// two are withdrawn.
void CDlgStrategyGroup::OnDestroy() {
    DECSTRATEGYSYNC::DecStrategySyncTask::GetInstance().Stop();
    if (m_inbox != nullptr) {
        std::lock_guard<std::mutex> hold(m_inbox->lock);
        m_inbox->window = 0;
        m_inbox->notices.clear();
    }
    if (m_pBusiness != nullptr) {
        m_pBusiness->SetProcDecOnWallServerStatusCallback(nullptr, nullptr);
        m_pBusiness->SetProcMonitorWallResUsageCallback(nullptr, nullptr);
    }
    if (g_pStrategyGroup == this) g_pStrategyGroup = nullptr;
    CDialog::OnDestroy();
}
