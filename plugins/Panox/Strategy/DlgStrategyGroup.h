#pragma once
// CDlgStrategyGroup: the strategy section's window and the owner of the tree's model. It
// registers the platform's run-state, service-status and resource-answer callbacks, starts
// the synchronisation task, and applies every notice the task hands over on the GUI thread,
// in order, marking the model and the wall on show.
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "Common/Domain/WallRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Panox/Strategy/ResourceAnswer.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"

class IBusiness;

class CDlgStrategyGroup : public CDialog {
public:
    // The decode-on-wall service status, posted to the window: wParam the status.
    static constexpr UINT WM_DEC_SERVICE_STATUS = WM_USER + 1500;
    // Notices waiting in the inbox.
    static constexpr UINT WM_SYNC_NOTICES = WM_USER + 1501;

    CDlgStrategyGroup();
    ~CDlgStrategyGroup() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    BOOL Create(CWnd* parent);

    // The first show fills the model from the business manager's lists.
    void ShowPanel();
    void SetSubscribed(bool on) { m_bSubscribed = on; }
    bool IsSubscribed() const { return m_bSubscribed; }
    bool QueriesAgainAtNextShow() const { return m_bRefresh; }
    panox::StrategyTreeModel& Model() { return m_model; }
    // A resource answer: the tip it calls for, shown in the common info tip.
    void OnResourceAnswer(int kind, int result, const std::string& text);

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    // Shared with the task's handler, which may still hold it while the window goes.
    struct Inbox {
        std::mutex lock;
        std::deque<KvDOMAIN::DecStrategySyncInfo> notices;  // guarded by lock
        HWND window = 0;                                    // guarded by lock
    };

    void ApplyNotices();
    void ShowAnswer(const panox::ResourceAnswerTip& tip);
    void Load();

    IBusiness* m_pBusiness = nullptr;  // not owned
    panox::StrategyTreeModel m_model;
    std::shared_ptr<Inbox> m_inbox;
    bool m_bSubscribed = false;
    bool m_bShown = false;
    bool m_bRefresh = false;
    int m_nServiceStatus = 1;
    SkinColor m_bkColor;
};

// The strategy tree while its window lives; null before and after.
extern CDlgStrategyGroup* g_pStrategyGroup;
