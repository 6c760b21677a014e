#pragma once
// CDlgPlaybackGroup: the camera chooser of the playback page: departments and cameras with
// check boxes, or while a keyword is typed the matching cameras as a list with check boxes.
// The query panels read the ticked cameras from it, clear its checks and ask it for names.
// The tree's contents are the device panels' shared ones (CDevicePanelTree).
#include <memory>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "DeviceTree/Panel/DevicePanelTree.h"
#include "DeviceTree/Panel/DevicePanelWorkers.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

class CDlgPlaybackGroup : public CDialog, public IDataUpdateListener, public IEncoderOnlineListener {
public:
    static constexpr UINT kTemplateId = 1017;
    static constexpr UINT kTreeId = 3000, kSearchId = 3001, kListId = 3010;
    static constexpr UINT kCheckImages = 222, kItemImages = 221, kExtraImages = 220;

    CDlgPlaybackGroup();
    ~CDlgPlaybackGroup() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    BOOL Create(CWnd* parent);
    int OpenWnd();
    int CloseWnd() { return 0; }
    void ShowPanel(bool shown);
    void NotifyClose();

    void GetCheckedCameras(std::vector<std::string>& ids);
    void ClearChecks();
    std::string GetCameraName(const std::string& id);
    void CheckCountSetting();

    // IEncoderOnlineListener, IDataUpdateListener: the business library's threads.
    int OnEncoderOnline(const char* deviceId, int status) override;
    long OnDataUpdate(UpdateDataType* event) override;

    CCustomTreeCtrl& Tree() { return tree_; }
    CCheckBoxListCtrlCl& ResultList() { return list_; }
    CSearchEdit& SearchBox() { return search_; }
    CDevicePanelTree* Contents() const { return contents_.get(); }
    bool InSearchMode() const { return search_mode_; }
    void OnSearchText(const std::string& text);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

private:
    CCustomTreeCtrl tree_;
    CCheckBoxListCtrlCl list_;
    CSearchEdit search_;
    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    COLORREF background_ = 0, search_text_colour_ = 0;
    int open_count_ = 0;
    bool search_mode_ = false;
    bool registered_ = false;
    std::vector<std::string> row_ids_;  // GUI thread: the camera of each result row
    std::unique_ptr<CDevicePanelTree> contents_;
    std::unique_ptr<CDevicePanelWorkers> workers_;  // after contents_: ends before it
};
