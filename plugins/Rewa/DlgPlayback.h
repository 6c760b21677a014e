#pragma once
// CDlgPlayback: the playback page the client program shows. It owns the grid and the control
// bar (the device, query and record panels join later; what is not there is skipped), the tab
// buttons and the query mode, lays the panels out, takes the grid in and out of full screen and
// listens to the record-information hub. The exports reach the plug-in only through it.
#include <array>
#include <memory>

#include "Client/Host/PlugInInterface.h"
#include "UiKit/PngButton.h"
#include "plugins/Common/PlugInPage.h"
#include "plugins/Rewa/Hub/IRecordInfoProc.h"

class CDlgPlaybackView;
class CDlgPlayBackCtrlBar;
class CDlgRecordInfo;
class CDlgPlaybackGroup;
class CDlgRecordGeneralQuery;
class CDlgRecordLabelQuery;
class IBusiness;

class CDlgPlayback : public CPlugInPage, public IRecordInfoProc {
public:
    enum Tab : UINT { kGeneralTab = 3001, kLabelTab = 3002, kEventTab = 3003, kSegmentTab = 3004 };

    CDlgPlayback();
    ~CDlgPlayback() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    IBusiness* Business() const { return business_; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    BOOL Create(CWnd* parent);

    int CheckModuleRight();
    void ShowPanels(bool show);
    int OpenWnd();
    int CloseWnd();
    void NotifyClose();
    int PreTranslateHostMessage(const MSG* msg);
    int PlayRemoteRecord(const PlayRecordMap& records);
    void SetFullScreen(bool on);
    bool IsFullScreen() const { return full_screen_; }
    void OnTabCommand(UINT id);

    CDlgPlaybackView* View() const { return view_.get(); }
    CDlgPlayBackCtrlBar* CtrlBar() const { return ctrl_bar_.get(); }
    CDlgRecordInfo* RecordInfo() const { return record_info_.get(); }
    CDlgPlaybackGroup* DevicePanel() const { return device_panel_.get(); }
    CDlgRecordGeneralQuery* GeneralQuery() const { return general_query_.get(); }
    CDlgRecordLabelQuery* LabelQuery() const { return label_query_.get(); }
    CPngButton& TabButton(UINT id) { return tabs_[id - kGeneralTab]; }

    // IRecordInfoProc
    void OnRecordInfoClear() override;
    void OnRecordInfo(int window, std::vector<KvDOMAIN::RecordInfo>& records) override;
    void OnRecordMarkClear() override;
    void OnRecordMark(int window, std::vector<KvDOMAIN::RecordMark>& marks) override;

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void CreatePanels();
    void LayoutPanels();
    bool ViewExists() const;
    bool RecordInfoExists() const;
    template <typename Panel>
    static bool Exists(const std::unique_ptr<Panel>& panel) {
        return panel != nullptr && panel->GetSafeHwnd() != 0;
    }

    std::array<CPngButton, 4> tabs_;
    std::unique_ptr<CDlgPlaybackGroup> device_panel_;
    std::unique_ptr<CDlgRecordGeneralQuery> general_query_;
    std::unique_ptr<CDlgRecordLabelQuery> label_query_;
    std::unique_ptr<CDlgPlaybackView> view_;
    std::unique_ptr<CDlgPlayBackCtrlBar> ctrl_bar_;
    std::unique_ptr<CDlgRecordInfo> record_info_;
    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    bool full_screen_ = false;
};
