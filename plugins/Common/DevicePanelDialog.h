#pragma once
// CDevicePanelDialog: what the video-wall and playback device panels share around their tree
// of departments and cameras: the search box along the top with the tree and the result list
// below it, the skin's panel background and search text colour, the result list in the tree's
// place while a keyword stands, the tree's contents with their workers, and the business
// library's notices handed to them. Each panel makes its own list and says what it does with
// the cameras.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "DeviceTree/Panel/DevicePanelTree.h"
#include "DeviceTree/Panel/DevicePanelWorkers.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/Tree/CustomTreeCtrl.h"

class CListCtrl;

class CDevicePanelDialog : public CDialog,
                           public IDataUpdateListener,
                           public IEncoderOnlineListener {
public:
    static constexpr UINT kTreeId = 3000, kSearchId = 3001;

    ~CDevicePanelDialog() override;

    void SetBusiness(IBusiness* business) { business_ = business; }

    // IEncoderOnlineListener, IDataUpdateListener: the business library's threads.
    int OnEncoderOnline(const char* deviceId, int status) override;
    long OnDataUpdate(UpdateDataType* event) override;

    void OnSearchText(const std::string& text);
    CCustomTreeCtrl& Tree() { return tree_; }
    CSearchEdit& SearchBox() { return search_; }
    CDevicePanelTree* Contents() const { return contents_.get(); }
    bool InSearchMode() const { return search_mode_; }
    // The host goes: the tree stops building and follows no more notices.
    void NotifyClose() {
        if (contents_ != nullptr) contents_->closing = true;
    }
    bool IsClosing() const { return contents_ != nullptr && contents_->closing; }

    void OnOK() override {}
    void OnCancel() override {}

protected:
    explicit CDevicePanelDialog(UINT templateId);

    // OnInitDialog, first: the panel's colours from the skin and the search box.
    void CreateSearchBox(HMODULE skin, DWORD extraStyle);
    // OnInitDialog, last, once the tree and the list are made.
    void CreateContents();
    // Both listeners, for the data types given.
    void RegisterListeners(std::initializer_list<int> types);
    CDevicePanelWorkers* Workers() const { return workers_.get(); }
    // The camera of each result row.
    const std::vector<std::string>& RowIds() const { return row_ids_; }
    virtual CListCtrl& ResultListCtrl() = 0;

    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

    CCustomTreeCtrl tree_;
    CSearchEdit search_;
    IBusiness* business_ = nullptr;  // not owned

private:
    COLORREF background_ = 0, search_text_colour_ = 0;
    bool registered_ = false;
    bool search_mode_ = false;
    std::vector<std::string> row_ids_;  // GUI thread: the camera of each result row
    std::unique_ptr<CDevicePanelTree> contents_;
    std::unique_ptr<CDevicePanelWorkers> workers_;  // after contents_: ends before it
};
