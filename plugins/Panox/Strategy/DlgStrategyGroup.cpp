/*
 * Builds and runs a tree window that mirrors a model of walls and strategies. Worker threads and
 * business callbacks don't touch the tree: they put record copies into a shared inbox or post a
 * message to the window, and WindowProc picks these up on the GUI thread, changes the model and
 * then the control. The first ShowPanel sends the queries and starts the loaders; later shows and
 * hides only switch the running strategies and their subscription. Tree items carry raw pointers
 * to model items, so selection and menus go from a tree handle straight to the model. Creation
 * sets up the inbox before anything can post to it, and destruction stops the producers before
 * closing it.
 */
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"

#include <algorithm>
#include <cstdint>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/WindowHandle.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/MenuCH.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/PanoxTemplates.h"
#include "plugins/Panox/Strategy/DecStrategySyncTask.h"
#include "plugins/Panox/Strategy/StrategyMenus.h"
#include "plugins/Panox/Strategy/StrategySelection.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Strategy/StrategySync.h"
#include "plugins/Panox/StrategyRecords.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"
#include "plugins/Panox/Wall/WallCellRecord.h"

CDlgStrategyGroup* g_pStrategyGroup = nullptr;

namespace {

// Follows WM_USER + 1500 and + 1501, which the class declares for its other posted messages. All
// of them are cases of the same switch in WindowProc, so a new message needs a number of its own.
constexpr UINT WM_RESOURCE_ANSWER = WM_USER + 1502;  // lParam a heap ResourceAnswerTip
constexpr UINT kItemBitmap = 272;
constexpr int kItemCount = 32;
// The third image list: the expand buttons.
constexpr UINT kButtonBitmap = 273;
constexpr int kButtonCount = 2;

panox::LoaderClock* g_loaderClock = nullptr;  // tests only, set before a tree is made

panox::LoaderClock& LoaderClockInUse() {
    return g_loaderClock != nullptr ? *g_loaderClock : panox::LoaderClock::Steady();
}

// The business library keeps its user values as they are: the tree's window handle, which
// finds nothing once the window went.
HWND WindowOf(void* user) { return static_cast<HWND>(reinterpret_cast<intptr_t>(user)); }
// Callbacks get the window handle and not the object pointer. A late call then holds at worst a
// handle to a window that is gone, where posting fails, and not a pointer to a destroyed object.
void* UserOf(HWND hwnd) { return reinterpret_cast<void*>(static_cast<intptr_t>(hwnd)); }

long SyncCallback(int /*first*/, int /*second*/, std::vector<KvDOMAIN::DecStrategySyncInfo>& list,
                  void* user) {
    // The user value serves only as a flag here. The list goes to the task singleton, whose
    // handler, set in OnInitDialog, copies each notice into the inbox; this callback doesn't
    // address the window itself.
    if (user != nullptr) DECSTRATEGYSYNC::DecStrategySyncTask::GetInstance().Put(list);
    return 0;
}

long ServiceStatusCallback(int status, void* user) {
    // The status travels inside wParam, so a failed post leaves nothing to free, unlike the heap
    // copy in ResourceCallback.
    if (user != nullptr)
        PostMessage(WindowOf(user), CDlgStrategyGroup::WM_DEC_SERVICE_STATUS,
                    static_cast<WPARAM>(status), 0);
    return 0;
}

// Answers come on a notification thread; the tip is shown on the GUI thread.
long ResourceCallback(int kind, int result, std::string& text, void* user) {
    if (user == nullptr) return 0;
    const panox::ResourceAnswerTip tip = panox::TipForResourceAnswer(kind, result, text);
    // An answer that needs neither a tip nor a new query ends here, before anything is allocated
    // or posted.
    if (!tip.show && !tip.queryAgain) return 0;
    auto* copy = new panox::ResourceAnswerTip(tip);
    // A successful post hands the copy to the WM_RESOURCE_ANSWER case, which frees it through a
    // unique_ptr. When the post fails no one will receive it, so it must be deleted here; doing
    // both would free it twice.
    if (!PostMessage(WindowOf(user), WM_RESOURCE_ANSWER, 0, reinterpret_cast<LPARAM>(copy)))
        delete copy;
    return 0;
}

// The wall view, when it is there, as the synchronisation and the selections use it.
class WallView : public panox::IWallSelectionView {
public:
    // The global pointer is read again on each call and the class keeps no state. A WallView can
    // therefore be a short-lived local or temporary, as in MarkStrategyIdle, and its calls do
    // nothing while there is no wall view.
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
    void ResetAllScreens(std::string w) override {
        if (g_pVideoWallMgr != nullptr) g_pVideoWallMgr->ResetAllScreens(w);
    }
    void ShowMonitorWall(std::string w) override {
        if (g_pVideoWallMgr != nullptr) g_pVideoWallMgr->ShowMonitorWall(w);
    }
    void ShowStrategyOutput(KvDOMAIN::DecStrategy& strategy, std::string o, std::string t,
                            std::string d) override {
        if (g_pVideoWallMgr != nullptr) g_pVideoWallMgr->ShowStrategyOutput(strategy, o, t, d);
    }
};

}  // namespace

void CDlgStrategyGroup::UseLoaderClock(panox::LoaderClock* clock) { g_loaderClock = clock; }

// The camera lookup given to the model reads m_pBusiness when it is called, not when it is made,
// so SetBusiness may come after construction; without a business it yields a default Camera. The
// loader clocks, however, are chosen right here, so UseLoaderClock has no effect on a tree that
// already exists.
CDlgStrategyGroup::CDlgStrategyGroup()
    : CDialog(panox::kStrategyGroupTemplate),
      m_model([this](const std::string& id) {
          KvDOMAIN::Camera camera;
          if (m_pBusiness != nullptr) m_pBusiness->GetCamera(id.c_str(), camera);
          return camera;
      }),
      m_wallLoader(LoaderClockInUse()),
      m_channelLoader(LoaderClockInUse()),
      m_strategyLoader(LoaderClockInUse()) {
    panox::RegisterPanoxTemplates();
}

CDlgStrategyGroup::~CDlgStrategyGroup() {
    // The loaders call back into this object as their sink, so they have to stop before its
    // members go. OnDestroy stops them too, but it runs only if there was a window; Stop must
    // therefore bear being called twice.
    m_strategyLoader.Stop();
    m_channelLoader.Stop();
    m_wallLoader.Stop();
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
    // The inbox is complete, with its window and message, before the task starts, because the
    // handler may run as soon as Start is called. The handler captures the shared pointer and not
    // this, so the inbox stays alive for as long as the handler does.
    m_inbox = std::make_shared<Inbox>();
    m_inbox->window = GetSafeHwnd();
    m_inbox->message = WM_TREE_CHANGES;
    std::shared_ptr<Inbox> inbox = m_inbox;
    DECSTRATEGYSYNC::DecStrategySyncTask::GetInstance().Start(
        [inbox](const KvDOMAIN::DecStrategySyncInfo& notice) {
            // Post is called with the lock held here and in the loaders' hand-over functions. A
            // new producer must do the same, since wallIds and the waiting copies are guarded
            // together.
            std::lock_guard<std::mutex> hold(inbox->lock);
            inbox->Post(notice);
        });
    CreateTree();
    return TRUE;
}

void CDlgStrategyGroup::CreateTree() {
    TreeStyle style;
    SkinXml::GetInstance()->GetBaseTreeStyle(style);
    m_tree.SetTextColors(style.textColor.ToColorRef(), style.hotTextColor.ToColorRef());
    m_tree.SetBkColor(style.bkColor.ToColorRef());
    m_tree.SetSelectColors(style.selectColor1.ToColorRef(), style.selectColor2.ToColorRef());
    m_tree.SetLineColor(style.lineColor.ToColorRef());
    // Created with an empty rectangle: OnSize gives the tree the whole client area. OnSize can
    // also run before this point, which is why it tests the tree's handle first.
    m_tree.Create(
        WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
        CRect(0, 0, 0, 0), this, kTreeId);
    const HMODULE skin = panox::ImageModule();
    m_tree.SetResourceInstance(skin);
    m_tree.SetItemImages(kItemBitmap, kItemCount, style.itemMaskColor.ToColorRef());
    m_tree.SetButtonImages(kButtonBitmap, kButtonCount, style.buttonMaskColor.ToColorRef());
    m_tree.SetButtonImageIndexes(0, 1);
    // A height or indent of zero or less in the skin means not set, and the control keeps its own
    // default.
    if (style.itemHeight > 0) m_tree.SendMessage(TVM_SETITEMHEIGHT, style.itemHeight);
    if (style.indent > 0) m_tree.SendMessage(TVM_SETINDENT, style.indent);
    m_tree.SetFocus();
    if (m_operateTip.GetSafeHwnd() == 0 && m_operateTip.CreateTip(skin, this))
        m_operateTip.ShowWindow(SW_HIDE);
    if (m_loadingTip.GetSafeHwnd() == 0) {
        m_loadingTip.SetSkinModule(skin);
        if (m_loadingTip.Create(this)) m_loadingTip.ShowWindow(SW_HIDE);
    }
    // The callbacks are registered only here, so SetBusiness has to come before Create. Without a
    // business the tree still appears, but service status, resource answers and synchronisation
    // notices don't reach it.
    if (m_pBusiness == nullptr) return;
    m_pBusiness->SetProcDecOnWallServerStatusCallback(ServiceStatusCallback, UserOf(GetSafeHwnd()));
    m_pBusiness->SetProcMonitorWallResUsageCallback(ResourceCallback, UserOf(GetSafeHwnd()));
    m_pBusiness->SetProcDecStrategySynNotifyCallback(SyncCallback, UserOf(GetSafeHwnd()));
}

int CDlgStrategyGroup::ShowPanel() {
    ShowWindow(SW_SHOW);
    // Returning before m_bShown is set keeps the first show pending: if the business is set later,
    // the next call still sends the queries and starts the loaders.
    if (m_pBusiness == nullptr) return 0;
    if (!m_bShown) {
        m_bShown = true;
        QueryWallResources();
        StartLoaders();
        return 0;
    }
    // m_bRefresh is set by ShowAnswer when an answer asks for a new query. It is cleared before
    // querying, so one request leads to one query however many such answers came while the panel
    // was hidden.
    if (m_bRefresh) {
        m_bRefresh = false;
        QueryWallResources();
    }
    for (const auto& entry : m_model.Running()) {
        m_model.SetStrategyRunning(*entry.second, true);
        Subscribe(true);
    }
    RepaintChangedImages();
    return 0;
}

void CDlgStrategyGroup::StartLoaders() {
    for (int type :
         {UpdateData::kMonitorWalls, UpdateData::kDecOutChanns, UpdateData::kDecStrategies})
        AddUpdateType(type);
    // Key identifies this listener to the business library; OnDestroy passes the same value to
    // withdraw it. It is set before the listener is added.
    Key = static_cast<long>(GetSafeHwnd());
    // Listening begins before the loaders read their lists, so a record added meanwhile is
    // announced and not missed. The price is that a record may arrive both ways, which the
    // hand-over and the Apply functions have to sort out.
    const int added = m_pBusiness->AddDataUpdateListener(this);
    if (added != 0)
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "添加电视墙资源更新监听失败:<%d>", added);
    // Remembers whether registration worked, so that OnDestroy removes only a listener that was
    // really added. The loaders run either way.
    m_bListening = added == 0;
    m_wallLoader.SetBusiness(m_pBusiness);
    m_wallLoader.SetSink(this);
    m_wallLoader.Load();
    m_channelLoader.SetBusiness(m_pBusiness);
    m_channelLoader.SetSink(this);
    m_channelLoader.Load();
    m_strategyLoader.SetBusiness(m_pBusiness);
    m_strategyLoader.SetSink(this);
    m_strategyLoader.Load();
    m_onlineRelay.Start(m_pBusiness, GetSafeHwnd());
}

int CDlgStrategyGroup::HidePanel() {
    ShowWindow(SW_HIDE);
    for (const auto& entry : m_model.Running()) {
        m_model.SetStrategyRunning(*entry.second, false);
        // Withdraws once for the whole panel. With two running strategies the first pass calls
        // Subscribe(false), which clears m_bSubscribed, and the second pass finds it false and
        // does nothing; the idle marking still happens for both.
        Unsubscribe();
        MarkStrategyIdle(entry.first, entry.second);
    }
    RepaintChangedImages();
    return 0;
}

void CDlgStrategyGroup::QueryWallResources() {
    // Needs a business, which ShowPanel checks before calling. The three queries go out in turn,
    // walls, channels, strategies, and a negative result is logged and ends the sequence: if the
    // wall query fails, neither of the others is sent.
    long result = m_pBusiness->QueryMonitorWall();
    if (result < 0) {
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "请求电视墙信息失败<%d>",
                                   static_cast<int>(result));
        return;
    }
    result = m_pBusiness->QueryDecOutChann();
    if (result < 0) {
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "请求解码输出通道信息失败<%d>",
                                   static_cast<int>(result));
        return;
    }
    result = m_pBusiness->QueryDecStrategy();
    if (result < 0)
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "请求解码策略信息失败<%d>",
                                   static_cast<int>(result));
}

void CDlgStrategyGroup::Subscribe(bool on) {
    if (m_pBusiness != nullptr) m_pBusiness->Subscribe(1, on);
    // The flag records the last state asked for. Unsubscribe relies on it to avoid a second
    // withdrawal, and Apply passes it on with each synchronisation notice.
    m_bSubscribed = on;
}

void CDlgStrategyGroup::Unsubscribe() {
    if (m_bSubscribed) Subscribe(false);
}

void CDlgStrategyGroup::MarkStrategyIdle(std::string wallId, panox::StrategyItem* strategy) {
    if (strategy == nullptr) return;
    // The model only notes which images changed; the repaint brings them to the tree, and after
    // that the wall's screens are reset.
    m_model.MarkStrategyIdle(*strategy);
    RepaintChangedImages();
    WallView().ResetAllScreens(wallId);
}

bool CDlgStrategyGroup::IsDecodeServiceOnline() {
    // Asking has a visible effect: when the service is offline, or no business is set, the operate
    // tip is shown as well as false returned. Callers needn't report it themselves.
    if (m_pBusiness != nullptr && m_pBusiness->GetDecOnWallSvrImplStatus()) return true;
    if (m_operateTip.GetSafeHwnd() != 0) m_operateTip.ShowTip("解码服务不在线！");
    return false;
}

void CDlgStrategyGroup::ShowRunningOnWall(std::string wallId, panox::StrategyItem* strategy) {
    WallView view;
    panox::ShowRunningOnWall(wallId, strategy, view);
}

void CDlgStrategyGroup::ShowRunningIdle() {
    for (const auto& entry : m_model.Running()) {
        m_model.SetStrategyRunning(*entry.second, false);
        MarkStrategyIdle(entry.first, entry.second);
    }
    m_bSubscribed = false;  // the platform ended the subscription with the service or link
    RepaintChangedImages();
}

void CDlgStrategyGroup::OnDecodeServiceStatus(int status) {
    if (status == 0) {
        if (m_operateTip.GetSafeHwnd() != 0) m_operateTip.ShowTip("解码服务下线了...");
        ShowRunningIdle();
    } else if (status == 1) {
        if (m_operateTip.GetSafeHwnd() != 0) m_operateTip.ShowTip("解码服务上线了！");
        // The running map survives the service going down, so it tells here what to bring back.
        // ShowRunningIdle cleared m_bSubscribed then; Subscribe(true) sets it again before each
        // strategy is started. Status values other than 0 and 1 change nothing.
        for (const auto& entry : m_model.Running()) {
            m_model.SetStrategyRunning(*entry.second, true);
            Subscribe(true);
            if (m_pBusiness != nullptr) m_pBusiness->StartDecStrategy(entry.second->Id.c_str());
        }
        RepaintChangedImages();
    }
}

void CDlgStrategyGroup::OnHostLinkLost() { ShowRunningIdle(); }

// ---- the loaders' hand-over: copies to the GUI thread, in the order they come ----

bool CDlgStrategyGroup::OnMonitorWallAdded(const KvDOMAIN::MonitorWall& wall) {
    // A wall can come from the loader's list and again from a cache notice. For an ID "W1" the
    // first insert succeeds and the wall is posted; the second insert reports a duplicate, so
    // nothing is posted, yet true still tells the loader it was taken.
    std::lock_guard<std::mutex> hold(m_inbox->lock);
    if (m_inbox->wallIds.insert(wall.MonitorWallID).second) m_inbox->Post(wall);
    return true;
}

// A strategy waits in its loader until its wall was handed over before it.
bool CDlgStrategyGroup::OnDecStrategyAdded(const KvDOMAIN::DecStrategy& strategy) {
    std::lock_guard<std::mutex> hold(m_inbox->lock);
    // wallIds means handed over, not yet shown. That is enough, because the inbox keeps its order:
    // the wall's copy lies ahead of the strategy's and is applied first, so the strategy finds its
    // parent item.
    if (m_inbox->wallIds.count(strategy.MonitorWallID) == 0) return false;
    m_inbox->Post(strategy);
    return true;
}

bool CDlgStrategyGroup::OnDecOutChannAdded(const KvDOMAIN::DecOutChann& channel) {
    std::lock_guard<std::mutex> hold(m_inbox->lock);
    m_inbox->Post(channel);
    return true;
}

bool CDlgStrategyGroup::OnDecStrategyChanged(const KvDOMAIN::DecStrategy&) { return true; }
bool CDlgStrategyGroup::OnDecOutChannChanged(const KvDOMAIN::DecOutChann&) { return true; }
bool CDlgStrategyGroup::OnMonitorWallChanged(const KvDOMAIN::MonitorWall&) { return true; }

long CDlgStrategyGroup::OnDataUpdate(UpdateDataType* event) {
    if (event == nullptr || m_pBusiness == nullptr) return 0;
    // The raised item is used only for its ID; the record passed on is fetched fresh from the
    // business library, and an ID it doesn't find is skipped. Queuing to the loaders, rather than
    // posting directly, sends these records down the same path as the first lists, including a
    // strategy's wait for its wall. Operations other than added and changed are ignored.
    for (void* item : event->Items) {
        if (item == nullptr) continue;
        switch (event->DataType) {
            case UpdateData::kDecStrategies: {
                KvDOMAIN::DecStrategy record;
                const auto* raised = static_cast<const KvDOMAIN::DecStrategy*>(item);
                if (!m_pBusiness->GetDecStrategy(raised->DecStrategyID, record)) break;
                if (event->Operation == UpdateData::kDecStrategyAdded)
                    m_strategyLoader.QueueAdded(record);
                else if (event->Operation == UpdateData::kDecStrategyChanged)
                    m_strategyLoader.QueueChanged(record);
                break;
            }
            case UpdateData::kDecOutChanns: {
                KvDOMAIN::DecOutChann record;
                const auto* raised = static_cast<const KvDOMAIN::DecOutChann*>(item);
                if (!m_pBusiness->GetDecOutChann(raised->DecOutChannID, record)) break;
                if (event->Operation == UpdateData::kDecOutChannAdded)
                    m_channelLoader.QueueAdded(record);
                else if (event->Operation == UpdateData::kDecOutChannChanged)
                    m_channelLoader.QueueChanged(record);
                break;
            }
            case UpdateData::kMonitorWalls: {
                KvDOMAIN::MonitorWall record;
                const auto* raised = static_cast<const KvDOMAIN::MonitorWall*>(item);
                if (!m_pBusiness->GetMonitorWall(raised->MonitorWallID, record)) break;
                if (event->Operation == UpdateData::kMonitorWallAdded)
                    m_wallLoader.QueueAdded(record);
                else if (event->Operation == UpdateData::kMonitorWallChanged)
                    m_wallLoader.QueueChanged(record);
                break;
            }
            default:
                return 0;
        }
    }
    return 0;
}

// ---- the GUI thread applies what was handed over ----

void CDlgStrategyGroup::ApplyChanges() {
    // Each copy goes to the Apply overload for its type, in the order it was handed over. Image
    // changes gather in the model meanwhile and are painted once after the batch.
    for (const Change& change : m_inbox->Take())
        std::visit([this](const auto& record) { Apply(record); }, change);
    RepaintChangedImages();
}

void CDlgStrategyGroup::Apply(const KvDOMAIN::MonitorWall& wall) {
    // A wall the model refuses gets no tree item. For an accepted one the handle is stored in the
    // model item and the item's address in the tree, so either side can find the other.
    if (!m_model.AddWall(wall)) return;
    panox::StrategyItem* item = m_model.Wall(wall.MonitorWallID);
    item->Handle = m_tree.InsertItemEx(TVI_ROOT, item->Label.c_str(), item->Image,
                                       item->SelectedImage, -1, -1, TVI_LAST);
    m_tree.SetItemData(item->Handle, reinterpret_cast<DWORD_PTR>(item));
}

// The whole list at the first show and the cache's notices of its answers may bring the same
// record twice; the tree shows it once.
void CDlgStrategyGroup::Apply(const KvDOMAIN::DecOutChann& channel) {
    const auto same = std::find_if(m_channels.begin(), m_channels.end(), [&](const auto& c) {
        return std::string(c.DecOutChannID) == channel.DecOutChannID;
    });
    // The newer record replaces the older one instead of being dropped, so its position may
    // differ; hence the new sort on each arrival. The stable sort keeps channels that compare
    // equal in their present order. Channels get no tree item of their own.
    if (same != m_channels.end()) m_channels.erase(same);
    m_channels.push_back(channel);
    std::stable_sort(m_channels.begin(), m_channels.end(), panox::LessByWallPosition());
}

void CDlgStrategyGroup::Apply(const KvDOMAIN::DecStrategy& strategy) {
    const panox::StrategyItem* shown = m_model.Wall(strategy.MonitorWallID);
    // A repeated strategy stops here, before the store, the tree and the subscription are touched.
    // So a strategy already shown keeps the items it was first built with.
    if (shown != nullptr && shown->Child(strategy.DecStrategyID) != nullptr) return;
    if (!m_model.BuildStrategySubtree(strategy)) return;
    if (m_pStore != nullptr) m_pStore->Put(strategy);
    panox::StrategyItem* wall = m_model.Wall(strategy.MonitorWallID);
    // Relies on BuildStrategySubtree having appended the new strategy as the wall's last child.
    // The wall is expanded only now because a tree item without children can't be expanded.
    InsertSubtree(*wall->Children.back(), wall->Handle);
    m_tree.Expand(wall->Handle, TVE_EXPAND);
    if (strategy.IsEnable != 0) Subscribe(true);
}

void CDlgStrategyGroup::Apply(const KvDOMAIN::DecStrategySyncInfo& notice) {
    // Changes only the model and the wall view; the repaint at the end of ApplyChanges brings the
    // new images to the tree.
    WallView view;
    panox::ApplySyncNotice(m_model, m_bSubscribed, notice, &view);
}

// Outputs and screens open with their children; the strategy stays closed.
void CDlgStrategyGroup::InsertSubtree(panox::StrategyItem& item, HTREEITEM parent) {
    // Parents go in before their children, who need the parent's handle. Expanding waits until the
    // children are in, since expanding an empty item has no effect.
    item.Handle = m_tree.InsertItemEx(parent, item.Label.c_str(), item.Image, item.SelectedImage,
                                      -1, -1, TVI_LAST);
    m_tree.SetItemData(item.Handle, reinterpret_cast<DWORD_PTR>(&item));
    for (const auto& child : item.Children) InsertSubtree(*child, item.Handle);
    if (item.Kind == panox::kOutputItem || item.Kind == panox::kScreenItem)
        m_tree.Expand(item.Handle, TVE_EXPAND);
}

void CDlgStrategyGroup::RepaintChangedImages() {
    // Items without a handle aren't in the tree yet. Skipping them loses nothing, because
    // InsertSubtree takes the item's current images when it inserts it.
    for (panox::StrategyItem* item : m_model.TakeImageChanges())
        if (item->Handle != 0) m_tree.SetItemImage(item->Handle, item->Image, item->SelectedImage);
}

panox::StrategyItem* CDlgStrategyGroup::ItemOf(HTREEITEM item) const {
    // The item data is a plain pointer into the model. A model item must therefore not be freed
    // while its tree item can still be selected or looked up.
    return item == 0 ? nullptr : reinterpret_cast<panox::StrategyItem*>(m_tree.GetItemData(item));
}

// ---- answers, selection and menus ----

void CDlgStrategyGroup::OnResourceAnswer(int kind, int result, const std::string& text) {
    ShowAnswer(panox::TipForResourceAnswer(kind, result, text));
}

void CDlgStrategyGroup::ShowAnswer(const panox::ResourceAnswerTip& tip) {
    // Noted even when the answer has no tip to show; the query itself waits for the next
    // ShowPanel.
    if (tip.queryAgain) m_bRefresh = true;
    if (!tip.show) return;
    if (CDlgCommonInfoTip* shown = CDlgCommonInfoTip::GetInstance(panox::ImageModule()))
        shown->ShowTip(tip.text);
}

void CDlgStrategyGroup::OnTreeSelChanged() {
    const panox::StrategyItem* selected = ItemOf(m_tree.GetSelectedItem());
    if (selected == nullptr || m_pStore == nullptr) return;
    WallView view;
    panox::ShowSelection(*selected, m_model, *m_pStore, view);
}

// The caret item's menu, not the one under the cursor.
void CDlgStrategyGroup::OnTreeRightClick() {
    POINT at{};
    GetCursorPos(&at);
    const panox::StrategyItem* selected = ItemOf(m_tree.GetSelectedItem());
    if (selected == nullptr || m_pStore == nullptr) return;
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetBitmapModule(panox::ImageModule());
    menu.SetItemWidth(150);
    menu.SetItemHeight(20);
    menu.SetDrawStyle(3);
    for (const panox::MenuEntry& entry : panox::MenuEntriesFor(*selected, *m_pStore))
        menu.AppendMenu(entry.flags, entry.id, entry.text.c_str());
    // The chosen entry comes back to this window as WM_COMMAND, so the identifiers in the menu
    // entries must match the cases in OnCommand.
    menu.TrackPopupMenu(0, at.x, at.y, this);
    menu.DestroyMenu();
}

BOOL CDlgStrategyGroup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Only the tree's own notices are handled here. Those from other controls go to the base
    // class, while each one from the tree counts as handled, whatever its code.
    if (header == nullptr || header->idFrom != kTreeId)
        return CDialog::OnNotify(wParam, lParam, result);
    if (header->code == TVN_SELCHANGED) OnTreeSelChanged();
    if (header->code == NM_RCLICK) OnTreeRightClick();
    return TRUE;
}

BOOL CDlgStrategyGroup::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word holds the command identifier; the high word, which tells a menu from an
    // accelerator or a control notice, is left out of the choice.
    switch (LOWORD(wParam)) {
        case panox::kCmdAddStrategy:
            OnAddStrategy();
            return TRUE;
        case panox::kCmdUploadStrategy:
            OnUploadStrategy();
            return TRUE;
        case panox::kCmdAddScreen:
            OnAddScreen();
            return TRUE;
        case panox::kCmdAddCamera:
            OnAddCamera();
            return TRUE;
        case panox::kCmdDeleteStrategy:
            OnDeleteStrategy();
            return TRUE;
        case panox::kCmdDeleteScreen:
            OnDeleteScreen();
            return TRUE;
        case panox::kCmdScreenTour:
            OnScreenTourInfo();
            return TRUE;
        case panox::kCmdDeleteCamera:
            OnDeleteCamera();
            return TRUE;
        case panox::kCmdCameraTour:
            OnCameraTourInfo();
            return TRUE;
        case panox::kCmdStartStrategy:
            OnStartStrategy();
            return TRUE;
        case panox::kCmdStopStrategy:
            OnStopStrategy();
            return TRUE;
        case panox::kCmdAutoDecode:
            OnAutoDecode();
            return TRUE;
        default:
            return CDialog::OnCommand(wParam, lParam);
    }
}

LRESULT CDlgStrategyGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TREE_CHANGES:
            ApplyChanges();
            return 0;
        case WM_DEC_SERVICE_STATUS:
            OnDecodeServiceStatus(static_cast<int>(wParam));
            return 0;
        case panox::WM_WALL_CAMERA_DROP:
            return OnCameraDrop(panox::RecordOf(lParam));
        case panox::WM_WALL_SELECTION:
            return OnCellSelect(panox::RecordOf(lParam));
        case panox::CameraOnlineRelay::WM_CAMERA_ONLINE: {
            // The sender gave up the string when it posted the message, so this case owns it and
            // frees it on return, after UpdateCameraOnline has used it.
            const std::unique_ptr<std::string> id(reinterpret_cast<std::string*>(lParam));
            if (id != nullptr) UpdateCameraOnline(*id, static_cast<int>(wParam));
            return 0;
        }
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

// OnPaint fills the whole client area, so claiming the background as erased avoids painting it
// twice and the flicker that brings.
BOOL CDlgStrategyGroup::OnEraseBkgnd(CDC* /*dc*/) { return TRUE; }

void CDlgStrategyGroup::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    if (m_tree.GetSafeHwnd() != 0) m_tree.MoveWindow(0, 0, cx, cy);
}

// The task, the listener and the loaders stop before the window's items go. The sync
// callback cannot be withdrawn; it finds no task handler once this went. The other two are
// withdrawn.
void CDlgStrategyGroup::OnDestroy() {
    // The producers stop first and the inbox closes after them, so that a loader doesn't hand over
    // to a closed inbox. The inbox is null if OnInitDialog never ran, and each tip is destroyed
    // only if its window was created.
    DECSTRATEGYSYNC::DecStrategySyncTask::GetInstance().Stop();
    m_onlineRelay.Stop();
    if (m_pBusiness != nullptr) {
        if (m_bListening) m_pBusiness->RemoveDataUpdateListener(Key);
        m_pBusiness->SetProcDecOnWallServerStatusCallback(nullptr, nullptr);
        m_pBusiness->SetProcMonitorWallResUsageCallback(nullptr, nullptr);
    }
    m_bListening = false;
    m_strategyLoader.Stop();
    m_channelLoader.Stop();
    m_wallLoader.Stop();
    if (m_inbox != nullptr) m_inbox->Close();
    if (m_operateTip.GetSafeHwnd() != 0) m_operateTip.DestroyWindow();
    if (m_loadingTip.GetSafeHwnd() != 0) m_loadingTip.DestroyWindow();
    if (g_pStrategyGroup == this) g_pStrategyGroup = nullptr;
    CDialog::OnDestroy();
}
