#pragma once
// CDlgDeviceGroup: the video-wall page's camera section: a search box, one tree of departments
// and cameras, and while a keyword is typed the matching cameras as a list. A camera dragged
// from the tree or the list onto a display cell of the wall goes to that cell; nothing else
// reacts to clicks. The tree's contents are the device panels' shared ones (CDevicePanelTree).
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Business/IBusiness.h"
#include "DeviceTree/Loaders/RsrcTreeGuarder.h"
#include "DeviceTree/Panel/DevicePanelTree.h"
#include "DeviceTree/Search/FindListCtrl.h"
#include "DeviceTree/Search/LoadTranslateResThread.h"
#include "DeviceTree/Search/SerchKeyWordThread.h"
#include "DeviceTree/Tree/GuiQueue.h"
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
    // The setting 34 changed while the panel was hidden: the labels follow.
    static constexpr UINT WM_ONLINE_ONLY_CHANGED = WM_USER + 6000;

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
    static int SearchCallback(const char* keyword, unsigned char mode,
                              const std::atomic<unsigned char>* stop, void* user);
    void ShowResults(const std::string& keyword,
                     const std::vector<std::pair<std::string, std::string>>& rows);
    void StartLoad();
    void RegisterListeners();
    void StopWorkers();

    CCustomTreeCtrl tree_;
    CFindListCtrl list_;
    CSearchEdit search_;
    IBusiness* business_ = nullptr;  // not owned
    COLORREF background_ = 0, search_text_colour_ = 0;
    std::atomic<bool> closing_{false};
    bool visible_ = false;
    bool started_ = false;
    bool registered_ = false;
    bool shows_counts_ = true;
    bool search_mode_ = false;
    mutable std::mutex search_lock_;
    std::string search_text_;           // guarded by search_lock_; lower-cased
    std::vector<std::string> row_ids_;  // GUI thread: the camera of each result row
    std::unique_ptr<CDevicePanelTree> contents_;
    std::unique_ptr<CGuiQueue> gui_;
    std::unique_ptr<CLoadTranslateResThread> letters_;
    std::unique_ptr<CSerchKeyWordThread> searcher_;
    std::unique_ptr<CRsrcTreeGuarder> loader_;
};
