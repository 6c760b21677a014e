#pragma once
// CShowAlarmCameraDlg: the operator picks which of the cameras linked to an alarm source the
// live view shows; at most 16. Enter confirms the marks as the confirm button does.
#include <string>
#include <vector>

#include "UiKit/CheckBoxListCtrlCl.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/PngButton.h"

class IBusiness;

class CShowAlarmCameraDlg : public CDlgBaseMode {
public:
    static constexpr UINT kListId = 3000;
    static constexpr UINT kConfirmId = 3001;
    static constexpr size_t kMaxCameras = 16;

    explicit CShowAlarmCameraDlg(CWnd* parent = nullptr);

    void SetCameraList(const std::vector<std::string>& cameraIds) { offered_ = cameraIds; }
    void SetBusiness(IBusiness* business) { business_ = business; }
    // The chosen ids, in row order.
    void GetSelectedCameras(std::vector<std::string>& cameraIds) const { cameraIds = chosen_; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // For tests: the list and the offered position of each row.
    CCheckBoxListCtrlCl& List() { return list_; }
    const std::vector<size_t>& RowPositions() const { return rowPositions_; }

protected:
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void LayoutControls();
    void FillList();
    void OnConfirm();

    std::vector<std::string> offered_;
    std::vector<std::string> chosen_;
    std::vector<size_t> rowPositions_;  // the offered position of each row
    IBusiness* business_ = nullptr;
    CCheckBoxListCtrlCl list_;
    CPngButton confirm_;
};
