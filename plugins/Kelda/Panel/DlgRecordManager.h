#pragma once
// CDlgRecordManager: the record manager's page. A row of tab buttons along the top, one panel
// below: only "录像下载" is shown and works; the other tabs and their panels wait hidden.
// The page runs the open and close steps the host asks for and passes them to the download
// list, except around a detached window docking back.
#include <memory>

#include "UiKit/PngButton.h"
#include "plugins/Common/PlugInPage.h"

class CDlgClientRecordPlan;
class CDlgRecordConfig;
class CDlgRecordDownload;
class IBusiness;
class IUIManager;

class CDlgRecordManager : public CPlugInPage {
public:
    static constexpr UINT kDownloadTab = 3001;
    static constexpr UINT kHiddenDownloadTab = 3002;  // no button carries it
    static constexpr UINT kConfigTab = 3003;
    static constexpr UINT kPolicyTab = 3004;
    static constexpr UINT kPlanTab = 3005;
    static constexpr UINT kTabImage = 134;

    CDlgRecordManager();
    ~CDlgRecordManager() override;

    void SetBusiness(IBusiness* business, IUIManager* host) {
        m_pBusiness = business;
        m_pHost = host;
    }
    IBusiness* Business() const { return m_pBusiness; }
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    BOOL Create(CWnd* parent);

    void OpenPanel();
    void ClosePanel();
    // The host's ShowWindow: the page and the download panel, without the open or close step.
    void ShowPage(bool show);
    // The client closes.
    void NotifyClose();

    CPngButton& Tab(UINT id);
    CDlgRecordDownload* DownloadPanel() const { return m_pDownload.get(); }
    CDlgRecordConfig* ConfigPanel() const { return m_pConfig.get(); }
    CDlgClientRecordPlan* PlanPanel() const { return m_pPlan.get(); }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void Layout();
    void SelectTab(UINT id);
    bool DownloadPanelHasWindow() const;

    IBusiness* m_pBusiness = nullptr;  // not owned
    IUIManager* m_pHost = nullptr;     // not owned
    HMODULE m_hSkin = 0;
    CPngButton m_tabs[4];  // 3001, 3003, 3004, 3005
    std::unique_ptr<CDlgRecordDownload> m_pDownload;
    std::unique_ptr<CDlgRecordConfig> m_pConfig;
    std::unique_ptr<CDlgClientRecordPlan> m_pPlan;
};
