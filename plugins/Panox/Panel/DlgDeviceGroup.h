#pragma once
// CDlgDeviceGroup: the video-wall page's camera section: a search box, one tree of departments
// and cameras, and while a keyword is typed the matching cameras as a list. A camera dragged
// from the tree or the list onto a display cell of the wall goes to that cell; nothing else
// reacts to clicks. The panel's frame is the device panels' shared one (CDevicePanelDialog).
#include <string>

#include "DeviceTree/Search/FindListCtrl.h"
#include "UiKit/Tree/DragEventListener.h"
#include "plugins/Common/DevicePanelDialog.h"

class CDlgDeviceGroup : public CDevicePanelDialog, public CDragEventListener {
public:
    static constexpr UINT kTemplateId = 1005;
    static constexpr UINT kListId = 3003;
    static constexpr UINT kItemImages = 274;
    static constexpr int kItemImageCount = 18;
    static constexpr UINT kExtraImages = 273;  // the expand buttons
    static constexpr int kExtraImageCount = 2;

    CDlgDeviceGroup();

    BOOL Create(CWnd* parent);
    // Each time the page shows: the first time loads the tree.
    void ShowPanel();
    // Shown or hidden with the page or the camera section; a changed setting 34 relabels.
    void SetPanelVisible(bool show);
    void HidePanel() { SetPanelVisible(false); }
    bool IsPanelVisible() const { return visible_; }

    // CDragEventListener: a drop from the tree (an item) or the result list (a row index).
    void OnDragMove(int, int) override {}
    void OnDrop(int x, int y, HTREEITEM item) override;
    void OnDragBegin() override {}

    CFindListCtrl& ResultList() { return list_; }
    // The camera of a result row, "" for none.
    std::string RowCamera(int row) const;

    BOOL OnInitDialog() override;

protected:
    CListCtrl& ResultListCtrl() override { return list_; }

private:
    CFindListCtrl list_;
    bool visible_ = false;
    bool started_ = false;
};
