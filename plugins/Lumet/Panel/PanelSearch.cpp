#include "plugins/Lumet/Panel/PanelSearch.h"

#include <algorithm>

#include "DeviceTree/Search/KeywordRules.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/LivePanelTrees.h"

CPanelSearch::CPanelSearch(DevicePanelContext& context, CLivePanelTrees& trees)
    : CDevicePanelPart(context, trees) {
    search_.callback = &CPanelSearch::OnSearchResult;
    search_.userData = this;
}

CPanelSearch::~CPanelSearch() {
    Cancel();
    WaitForLetters();
}

void CPanelSearch::StartLoading() { letters_.StartLoading(); }

void CPanelSearch::OnTreeBuilt() {
    if (!context_.closing && letters_.Table() != nullptr) letters_.Table()->Load();
    if (!context_.closing) BuildSearchIndex();
}

void CPanelSearch::Cancel() { search_.Cancel(); }

void CPanelSearch::WaitForLetters() { letters_.Wait(); }

void CPanelSearch::Clear() { index_.Clear(); }

bool CPanelSearch::IsBusy() const { return search_.IsSearching(); }

bool CPanelSearch::LettersLoaded() const {
    return letters_.Table() != nullptr && letters_.Table()->IsLoaded();
}

void CPanelSearch::ShowTree() {
    searching_ = false;
    context_.findList->ShowWindow(SW_HIDE);
    context_.tree->ShowWindow(SW_SHOW);
}

void CPanelSearch::OnSearchText(const std::string& text) {
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(searchLock_);
        searchText_ = text;
        generation = ++searchGeneration_;
    }
    if (text.empty()) {
        search_.Cancel();
        ShowTree();
        context_.tree->SelectItem(context_.tree->GetRootItem());
        return;
    }
    searching_ = true;
    context_.tree->ShowWindow(SW_HIDE);
    context_.findList->ShowWindow(SW_SHOW);
    // The prepared names answer well within a keystroke, sooner than a thread could be woken;
    // the search thread prepares them first when they are not ready.
    if (trees_.Departments() != nullptr && index_.IsCurrent()) {
        const unsigned build = index_.Find(LowerGbk(text), foundRows_);
        ShowFoundRows(generation, build);
        return;
    }
    search_.Search(text, 0);
}

bool CPanelSearch::IsSearchShown() {
    std::lock_guard<std::mutex> guard(searchLock_);
    return searching_ && shownGeneration_ == searchGeneration_;
}

int CPanelSearch::OnSearchResult(const char* keyword, unsigned char /*mode*/,
                                 const std::atomic<unsigned char>* stopFlag, void* user) {
    auto* search = static_cast<CPanelSearch*>(user);
    if (search != nullptr && keyword != nullptr) search->FillFindList(keyword, stopFlag);
    return 0;
}

// On the search thread, while the prepared names are not ready: they are made, then matched;
// the rows go to the GUI thread with the number of the search they answer, and a later search
// makes them stale there.
void CPanelSearch::FillFindList(const std::string& keyword,
                                const std::atomic<unsigned char>* stopFlag) {
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(searchLock_);
        if (keyword != searchText_) return;
        generation = searchGeneration_;
    }
    if (trees_.Departments() == nullptr || context_.closing) return;
    // Before the tree was built, or while the letters table was still loading.
    if (!index_.IsCurrent()) BuildSearchIndex();
    if (context_.closing || (stopFlag != nullptr && *stopFlag != 0)) return;
    std::vector<uint32_t> rows;
    const unsigned build = index_.Find(LowerGbk(keyword), rows);
    context_.gui->Post([this, generation, build, rows = std::move(rows)]() mutable {
        {
            std::lock_guard<std::mutex> guard(searchLock_);
            if (generation != searchGeneration_ || !searching_) return;
        }
        foundRows_ = std::move(rows);
        ShowFoundRows(generation, build);
    });
}

bool CPanelSearch::TreeCameraName(const std::string& cameraId, std::string& name) {
    bool found = false;
    trees_.Departments()->VisitCamera(cameraId, [&](CKvCameraNode& node, HTREEITEM) {
        name = node.GetName();
        found = true;
    });
    return found;
}

void CPanelSearch::BuildSearchIndex() {
    index_.Build(
        letters_.Table(), [this] { return trees_.Departments()->CameraNames(); },
        [this](const std::string& id, std::string& name) { return TreeCameraName(id, name); });
}

void CPanelSearch::RefreshIndex(const std::vector<std::string>& cameraIds) {
    index_.Refresh(cameraIds, [this](const std::string& id, std::string& name) {
        return TreeCameraName(id, name);
    });
}

// The list asks for the texts of the rows it paints: a row in view that shows the camera it
// showed keeps its pixels, as a keystroke often leaves the first rows as they were.
void CPanelSearch::ShowFoundRows(unsigned generation, unsigned build) {
    CFindListCtrl& list = *context_.findList;
    shownGeneration_ = generation;
    findRows_.swap(foundRows_);
    const bool sameBuild = build == findBuild_;
    findBuild_ = build;
    // Scrolled down, the list repaints every row as it goes back to the top.
    list.SetItemCountEx(static_cast<int>(findRows_.size()), LVSICF_NOINVALIDATEALL);
    if (!sameBuild) {
        list.RedrawItems(0, static_cast<int>(findRows_.size()) - 1);
        return;
    }
    const size_t inView = static_cast<size_t>(list.GetCountPerPage()) + 1;
    const size_t common = std::min({inView, findRows_.size(), foundRows_.size()});
    for (size_t row = 0; row < common; ++row)
        if (findRows_[row] != foundRows_[row])
            list.RedrawItems(static_cast<int>(row), static_cast<int>(row));
}

// The name the search found; a camera the filter took out keeps it.
void CPanelSearch::DescribeFoundRow(LVDISPINFO& row) const {
    if (row.item < 0 || row.item >= static_cast<int>(findRows_.size()) || row.subItem != 0) return;
    index_.Name(findBuild_, findRows_[static_cast<size_t>(row.item)], row.text);
}

bool CPanelSearch::FindRowCamera(int row, KvItemInfo& out) {
    std::string id;
    CDepartmentTreeBuilder* departments = trees_.Departments();
    if (row < 0 || row >= static_cast<int>(findRows_.size()) || departments == nullptr ||
        !index_.Id(findBuild_, findRows_[static_cast<size_t>(row)], id))
        return false;
    bool found = false;
    departments->VisitCamera(id, [&](CKvCameraNode& node, HTREEITEM) {
        DescribeTreeNode(node, out);
        found = true;
    });
    return found;
}

bool CPanelSearch::SelectedRowCamera(KvItemInfo& out) {
    return FindRowCamera(context_.findList->GetSelectionMark(), out);
}

void CPanelSearch::OnFindListDblClk() {
    KvItemInfo camera;
    if (!SelectedRowCamera(camera)) return;
    if (!camera.online) {
        context_.ShowOfflineMessage();
        return;
    }
    if (context_.grid != nullptr) context_.grid->PlayVideo(camera.id.c_str());
}

void CPanelSearch::OnFindListGotoTree() {
    KvItemInfo camera;
    const bool found = SelectedRowCamera(camera);
    ShowTree();
    if (found) trees_.SelectCameraItem(camera.id.c_str());
}
