#pragma once
// CDlgPlaybackGroup: the camera chooser of the playback page: departments and cameras with
// check boxes, or while a keyword is typed the matching cameras as a list with check boxes.
// The query panels read the ticked cameras from it, clear its checks and ask it for names.
// The panel's frame is the device panels' shared one (CDevicePanelDialog).
#include <string>
#include <vector>

#include "UiKit/CheckBoxListCtrlCl.h"
#include "plugins/Common/DevicePanelDialog.h"

class CDlgPlaybackGroup : public CDevicePanelDialog {
public:
    static constexpr UINT kTemplateId = 1017;
    static constexpr UINT kListId = 3010;
    static constexpr UINT kCheckImages = 222, kItemImages = 221, kExtraImages = 220;

    CDlgPlaybackGroup();

    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    BOOL Create(CWnd* parent);
    int OpenWnd();
    int CloseWnd() { return 0; }
    void ShowPanel(bool shown);

    void GetCheckedCameras(std::vector<std::string>& ids);
    void ClearChecks();
    std::string GetCameraName(const std::string& id);
    void CheckCountSetting();

    CCheckBoxListCtrlCl& ResultList() { return list_; }

    BOOL OnInitDialog() override;

protected:
    CListCtrl& ResultListCtrl() override { return list_; }

private:
    CCheckBoxListCtrlCl list_;
    HMODULE skin_ = 0;
    int open_count_ = 0;
};
