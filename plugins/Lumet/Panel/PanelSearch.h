#pragma once
// CPanelSearch: the device panel's keyword search. The search list takes the tree's place
// while a keyword is typed; the names of the department tree's cameras are prepared with their
// letters (CCameraKeywordIndex), built with the tree and refreshed for the cameras that moved,
// and matched on the GUI thread when ready, else on the search thread. A row is resolved when it
// is painted or used, as the offline filter may have taken its camera out meanwhile.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "DeviceTree/Search/LoadTranslateResThread.h"
#include "DeviceTree/Search/SerchKeyWordThread.h"
#include "DeviceTree/Tree/TreeItemInfo.h"
#include "plugins/Lumet/Panel/CameraKeywordIndex.h"
#include "plugins/Lumet/Panel/DevicePanelContext.h"

class CPanelSearch : private CDevicePanelPart {
public:
    CPanelSearch(DevicePanelContext& context, CLivePanelTrees& trees);
    ~CPanelSearch();
    CPanelSearch(const CPanelSearch&) = delete;
    CPanelSearch& operator=(const CPanelSearch&) = delete;

    void StartLoading();
    // The department loader's thread, once the tree is built: the names are prepared with
    // their letters, a table still loading is waited for.
    void OnTreeBuilt();
    void RefreshIndex(const std::vector<std::string>& cameraIds);
    // The search thread ends first, the letters table's loader last.
    void Cancel();
    void WaitForLetters();
    void Clear();
    bool IsBusy() const;
    bool LettersLoaded() const;

    // The box's text, as WM_USER + 10000 brings it.
    void OnSearchText(const std::string& text);
    bool IsSearching() const { return searching_; }
    // GUI thread: the list shows the rows of the last keyword.
    bool IsSearchShown();
    // The search thread's answer for a keyword.
    void FillFindList(const std::string& keyword, const std::atomic<unsigned char>* stopFlag);
    // A row's text, asked by the list for the rows it paints.
    void DescribeFoundRow(LVDISPINFO& row) const;
    // A row's camera as the department tree holds it now; false when the filter took it out.
    bool FindRowCamera(int row, KvItemInfo& out);
    bool SelectedRowCamera(KvItemInfo& out);
    void OnFindListDblClk();
    // The tree again, at the selected row's camera; the search box keeps its text.
    void OnFindListGotoTree();

private:
    static int OnSearchResult(const char* keyword, unsigned char mode,
                              const std::atomic<unsigned char>* stopFlag, void* user);
    void BuildSearchIndex();
    bool TreeCameraName(const std::string& cameraId, std::string& name);
    // foundRows_, of the given index build, become the rows.
    void ShowFoundRows(unsigned generation, unsigned build);
    void ShowTree();

    CLoadTranslateResThread letters_;
    CSerchKeyWordThread search_;
    bool searching_ = false;

    std::mutex searchLock_;
    std::string searchText_;           // guarded by searchLock_
    unsigned searchGeneration_ = 0;    // guarded by searchLock_
    unsigned shownGeneration_ = 0;     // GUI thread
    std::vector<uint32_t> findRows_;   // GUI thread
    unsigned findBuild_ = 0;           // GUI thread: the index build findRows_ belong to
    std::vector<uint32_t> foundRows_;  // GUI thread: a keystroke's answer, before it is shown
    CCameraKeywordIndex index_;
};
