#pragma once
// The log module's panel: the tab strip "本地日志" and "远程设备日志" (a placeholder that
// cannot be chosen) over the local log page.
#include <memory>

#include "UiKit/PngButton.h"
#include "plugins/Common/PlugInPage.h"
#include "plugins/Ledra/LocalLogDlg.h"

class IBusiness;

namespace ledra {

constexpr UINT kLogPanelTemplate = 102;
constexpr UINT kRemoteLogTemplate = 1037;

class CLogManagerDlg : public CPlugInPage {
public:
    static constexpr UINT kLocalTab = 1000;
    static constexpr UINT kRemoteTab = 1001;

    CLogManagerDlg(IBusiness* business, HMODULE skin, LogClock clock = LocalLogNow);
    ~CLogManagerDlg() override;

    BOOL Create(CWnd* parent);
    // Shown with the chosen tab's page, or hidden with both pages.
    void ShowPanel(bool show);

    CLocalLogDlg& LocalPage() { return *local_; }
    CDialog& RemotePage() { return *remote_; }
    CPngButton& Tab(UINT id) { return id == kLocalTab ? local_tab_ : remote_tab_; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void CreateTabs();
    void OnTabClicked(UINT id);
    void LayoutControls();

    IBusiness* business_;
    HMODULE skin_;
    CPngButton local_tab_, remote_tab_;
    std::unique_ptr<CLocalLogDlg> local_;
    std::unique_ptr<CDialog> remote_;
    bool local_selected_ = true;
};

}  // namespace ledra
