#pragma once
// CDlgStrategyGroup: the strategy section's window with its tree: every wall of the platform
// with its strategies, outputs, screens, windows and cameras. Three loaders bring walls,
// output channels and strategies on their own threads; they, the synchronisation task and
// the platform's notices hand copies over, and the GUI thread applies them in the order they
// came, to the model and to the tree control that mirrors it. A selection shows its part of
// the strategy on the wall view; a right click opens the selected item's menu.
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Business/IBusiness.h"
#include "Common/Domain/WallRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "plugins/Panox/Dialogs/DlgLoadingTip.h"
#include "plugins/Panox/Strategy/IDecStrategyGroup.h"
#include "plugins/Panox/Strategy/PostedInbox.h"
#include "plugins/Panox/Strategy/ResourceAnswer.h"
#include "plugins/Panox/Strategy/StrategyLoaders.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"
#include "plugins/Panox/Wall/CameraItemMap.h"
#include "plugins/Panox/Wall/CameraOnlineRelay.h"

class StrategyStore;
struct WallCellRecord;

class CDlgStrategyGroup : public CDialog, public IDecStrategyGroup, public IDataUpdateListener {
public:
    // The decode-on-wall service status, posted to the window: wParam the status.
    static constexpr UINT WM_DEC_SERVICE_STATUS = WM_USER + 1500;
    // Copies waiting in the inbox.
    static constexpr UINT WM_TREE_CHANGES = WM_USER + 1501;
    static constexpr UINT kTreeId = 3000;

    CDlgStrategyGroup();
    ~CDlgStrategyGroup() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    // The strategies the tree shows, shared with the wall view; owned by the page.
    void SetStrategyStore(StrategyStore* store) { m_pStore = store; }
    BOOL Create(CWnd* parent);
    // Tests: the clock of the loaders of trees made after this call; null for the steady one.
    static void UseLoaderClock(panox::LoaderClock* clock);

    // The first show starts the loaders; later ones query again when an answer asked for it,
    // and show the running strategies running and subscribed again. Always 0.
    int ShowPanel();
    // The running strategies shown idle, their subscription withdrawn. Always 0.
    int HidePanel();
    void QueryWallResources();
    void MarkStrategyIdle(std::string wallId, panox::StrategyItem* strategy);
    bool IsDecodeServiceOnline();
    void Unsubscribe();
    void ShowRunningOnWall(std::string wallId, panox::StrategyItem* strategy);
    // The decode-on-wall service went down (0): the running strategies look idle, the running
    // map kept; up again (1): each runs again, subscribed and started.
    void OnDecodeServiceStatus(int status);
    // The host lost its link: as the service going down, without a tip.
    void OnHostLinkLost();

    bool IsSubscribed() const { return m_bSubscribed; }
    bool QueriesAgainAtNextShow() const { return m_bRefresh; }
    panox::StrategyTreeModel& Model() { return m_model; }
    CCustomTreeCtrl& Tree() { return m_tree; }
    CDlgLoadingTip& LoadingTip() { return m_loadingTip; }
    const std::vector<KvDOMAIN::DecOutChann>& OutputChannels() const { return m_channels; }
    AddMonitorWallRsrcToTreeList& WallLoader() { return m_wallLoader; }
    AddDecOutChannRsrcToTreeList& ChannelLoader() { return m_channelLoader; }
    AddDecStrategyRsrcToTreeList& StrategyLoader() { return m_strategyLoader; }
    // The model's item a tree item shows; null for none.
    panox::StrategyItem* ItemOf(HTREEITEM item) const;

    // A resource answer: the tip it calls for, shown in the common info tip.
    void OnResourceAnswer(int kind, int result, const std::string& text);

    // The loaders' hand-over, on their threads.
    bool OnDecStrategyAdded(const KvDOMAIN::DecStrategy& strategy) override;
    bool OnDecStrategyChanged(const KvDOMAIN::DecStrategy& strategy) override;
    bool OnDecOutChannAdded(const KvDOMAIN::DecOutChann& channel) override;
    bool OnDecOutChannChanged(const KvDOMAIN::DecOutChann& channel) override;
    bool OnMonitorWallAdded(const KvDOMAIN::MonitorWall& wall) override;
    bool OnMonitorWallChanged(const KvDOMAIN::MonitorWall& wall) override;
    // The business library's cache notices: records added or changed go to the loaders.
    long OnDataUpdate(UpdateDataType* event) override;
    // A camera dropped on a wall cell: 0, or -1 (no record, service down, wall not in the
    // tree, no new id). A click on a cell selects its window. Each frees the record.
    LRESULT OnCameraDrop(WallCellRecord* record);
    LRESULT OnCellSelect(WallCellRecord* record);
    panox::CameraItemMap& CameraItems() { return m_model.Cameras(); }
    // A camera went online (1) or offline (0): its items' images follow, and a camera shown
    // only while online loses or regains its items. GUI thread.
    void UpdateCameraOnline(const std::string& cameraId, int status);

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    using Change = std::variant<KvDOMAIN::MonitorWall, KvDOMAIN::DecOutChann, KvDOMAIN::DecStrategy,
                                KvDOMAIN::DecStrategySyncInfo>;
    // The walls handed over so far ride along with the copies, under the same lock.
    struct Inbox : panox::PostedInbox<Change> {
        std::set<std::string> wallIds;  // guarded by lock
    };

    // The tree's commands, on the caret item (menus 3001 to 3012).
    void OnAddStrategy();
    void OnUploadStrategy();
    void OnDeleteStrategy();
    void OnStartStrategy();
    void OnStopStrategy();
    void OnAddScreen();
    void OnDeleteScreen();
    void OnScreenTourInfo();
    void OnAddCamera();
    void OnDeleteCamera();
    void OnCameraTourInfo();
    void OnAutoDecode();
    // What the commands share.
    panox::StrategyItem* CaretItem(int kind) const;
    int ShowBox(int type, const char* title, const char* text);
    bool Confirm(const char* text) { return ShowBox(CDlgMessage::kQuestion, "", text) == IDOK; }
    // The kinds of the platform's new ids.
    enum SpaceKind {
        kSpaceStrategy = 6,
        kSpaceOutput,
        kSpaceTour,
        kSpaceWindow,
        kSpaceDisplayTour
    };
    // A screen whose tours were never given an interval turns each camera after 15 seconds.
    static constexpr int kDefaultCameraInterval = 15;
    bool NewSpaceId(int kind, std::string* id);
    void InsertNewItem(panox::StrategyItem& item);
    void DeleteItem(panox::StrategyItem& item);
    void MarkStopped(const std::string& wallId, panox::StrategyItem& strategy);

    void CreateTree();
    void StartLoaders();
    void ApplyChanges();
    void Apply(const KvDOMAIN::MonitorWall& wall);
    void Apply(const KvDOMAIN::DecOutChann& channel);
    void Apply(const KvDOMAIN::DecStrategy& strategy);
    void Apply(const KvDOMAIN::DecStrategySyncInfo& notice);
    void InsertSubtree(panox::StrategyItem& item, HTREEITEM parent);
    void RepaintChangedImages();
    void ShowAnswer(const panox::ResourceAnswerTip& tip);
    void Subscribe(bool on);
    void ShowRunningIdle();
    void OnTreeSelChanged();
    void OnTreeRightClick();
    panox::StrategyItem* FindWindowItem(const WallCellRecord& record) const;

    IBusiness* m_pBusiness = nullptr;   // not owned
    StrategyStore* m_pStore = nullptr;  // not owned
    panox::StrategyTreeModel m_model;
    panox::CameraOnlineRelay m_onlineRelay;
    std::vector<KvDOMAIN::DecOutChann> m_channels;  // by position on the wall
    CCustomTreeCtrl m_tree;
    CDlgOperateTip m_operateTip;
    CDlgLoadingTip m_loadingTip;
    std::shared_ptr<Inbox> m_inbox;
    AddMonitorWallRsrcToTreeList m_wallLoader;
    AddDecOutChannRsrcToTreeList m_channelLoader;
    AddDecStrategyRsrcToTreeList m_strategyLoader;
    bool m_bSubscribed = false;
    bool m_bShown = false;
    bool m_bRefresh = false;
    bool m_bListening = false;
    SkinColor m_bkColor;
};

// The strategy tree while its window lives; null before and after.
extern CDlgStrategyGroup* g_pStrategyGroup;
