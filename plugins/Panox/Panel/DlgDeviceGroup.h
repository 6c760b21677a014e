#pragma once
// CDlgDeviceGroup: the video-wall page's camera section: a search box, one tree of departments
// and cameras, and while a keyword is typed the matching cameras as a list. A camera dragged
// from the tree or the list onto a display cell of the wall goes to that cell; nothing else
// reacts to clicks. The tree's contents are the device panels' shared ones (CDevicePanelTree).
#include <memory>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "DeviceTree/Panel/DevicePanelTree.h"
#include "DeviceTree/Panel/DevicePanelWorkers.h"
#include "DeviceTree/Search/FindListCtrl.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SearchEdit.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "UiKit/Tree/DragEventListener.h"

class CDlgDeviceGroup : public CDialog,
                        public IDataUpdateListener,
                        public IEncoderOnlineListener,
                        public CDragEventListener {
public:
    static constexpr UINT kTemplateId = 1005;
    static constexpr UINT kTreeId = 3000, kSearchId = 3001, kListId = 3003;
    static constexpr UINT kItemImages = 274;
    static constexpr int kItemImageCount = 18;

    CDlgDeviceGroup();
    ~CDlgDeviceGroup() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    BOOL Create(CWnd* parent);
    // Each time the page shows: the first time loads the tree.
    void ShowPanel();
    // Shown or hidden with the page or the camera section; a changed setting 34 relabels.
    void SetPanelVisible(bool show);
    void HidePanel() { SetPanelVisible(false); }
    bool IsPanelVisible() const { return visible_; }

    // IEncoderOnlineListener, IDataUpdateListener: the business library's threads.
    int OnEncoderOnline(const char* deviceId, int status) override;
    long OnDataUpdate(UpdateDataType* event) override;
    // CDragEventListener: a drop from the tree (an item) or the result list (a row index).
    void OnDragMove(int, int) override {}
    void OnDrop(int x, int y, HTREEITEM item) override;
    void OnDragBegin() override {}

    void OnSearchText(const std::string& text);
    CCustomTreeCtrl& Tree() { return tree_; }
    CFindListCtrl& ResultList() { return list_; }
    CSearchEdit& SearchBox() { return search_; }
    CDevicePanelTree* Contents() const { return contents_.get(); }
    bool InSearchMode() const { return search_mode_; }
    // The camera of a result row, "" for none.
    std::string RowCamera(int row) const;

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
    void RegisterListeners();

    CCustomTreeCtrl tree_;
    CFindListCtrl list_;
    CSearchEdit search_;
    IBusiness* business_ = nullptr;  // not owned
    COLORREF background_ = 0, search_text_colour_ = 0;
    bool visible_ = false;
    bool started_ = false;
    bool registered_ = false;
    bool search_mode_ = false;
    std::vector<std::string> row_ids_;  // GUI thread: the camera of each result row
    std::unique_ptr<CDevicePanelTree> contents_;
    std::unique_ptr<CDevicePanelWorkers> workers_;  // after contents_: ends before it
};
