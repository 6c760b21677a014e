#pragma once
// CDlgRecordInfo: the record information under the grid. In general query mode it shows the
// record bars; in label mode two tab buttons switch between the list of found labels (name,
// start, end, a play icon) and the record bars with the labels drawn on them. The play icon
// plays the label's span in its window.
#include <map>
#include <memory>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/ImageListCtrlCl.h"
#include "UiKit/PngButton.h"
#include "plugins/Rewa/Records/RecordInfoBar.h"

class IBusiness;

namespace rewa {
// Column widths of the label list: name two fifths, start and end a fifth, play the rest.
std::vector<int> LabelColumnWidths(int listWidth);
}  // namespace rewa

class CDlgRecordInfo : public CDialog {
public:
    static constexpr UINT kTemplateId = 1032;
    static constexpr UINT kLabelsTab = 3001, kBarsTab = 3002, kListId = 3003, kBarId = 20000;
    static constexpr UINT kPlayLabelMessage = WM_USER + 3000;
    static constexpr int kBarHeight = 133;

    CDlgRecordInfo();
    ~CDlgRecordInfo() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    BOOL Create(CWnd* parent);
    void SetMode();
    void ClearRecordInfo();
    void SetRecordInfo(int window, const std::vector<KvDOMAIN::RecordInfo>& records);
    void ClearRecordMark();
    void SetRecordMark(int window, const std::vector<KvDOMAIN::RecordMark>& marks);
    void OnPlayLabel(int row);

    CRecordInfoBar* Bar() const { return bar_.get(); }
    CImageListCtrlCl& List() { return list_; }
    CPngButton& Tab(UINT id) { return id == kLabelsTab ? labelsTab_ : barsTab_; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct LabelRow {
        KvDOMAIN::RecordMark mark;
        int window;
    };
    void LayoutControls();
    void ShowLabels(bool labels);
    void AddLabels(int window, const std::vector<KvDOMAIN::RecordMark>& marks);
    void ClearLabels();
    bool HasBar() const { return bar_ != nullptr && bar_->GetSafeHwnd() != 0; }
    // The bar anew from what the current tab found.
    void ShowModeBars();

    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    COLORREF background_ = 0;
    CPngButton labelsTab_, barsTab_;
    CImageListCtrlCl list_;
    std::unique_ptr<CRecordInfoBar> bar_;
    std::vector<LabelRow> rows_;  // one per list row, in arrival order
    // What each tab found, by window: the bar shows the current tab's.
    std::map<int, std::vector<KvDOMAIN::RecordInfo>> records_;
    std::map<int, std::vector<KvDOMAIN::RecordMark>> marks_;
};
