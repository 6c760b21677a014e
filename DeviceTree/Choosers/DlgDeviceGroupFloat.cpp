/*
 * Shows cameras under their departments in a tree with check boxes, swaps in a result list while a
 * keyword is set, and collects the ids of the chosen cameras. Departments and cameras are placed
 * on the loader thread, which posts expanding and ticking through gui_. A search runs over the
 * cameras placed so far and posts its rows the same way. treeLock_ guards the item maps these
 * threads share, keywordLock_ guards the current keyword, and closing_ makes placing end early.
 */
#include "DeviceTree/Choosers/DlgDeviceGroupFloat.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "DeviceTree/Loaders/KvObjects.h"
#include "DeviceTree/Loaders/RecordQueue.h"
#include "DeviceTree/Nodes/GroupLabel.h"
#include "DeviceTree/Panel/DataNoticeForwarder.h"
#include "DeviceTree/Search/KeywordRules.h"
#include "DeviceTree/Tree/SkinLook.h"
#include "UiKit/DlgMessage.h"

namespace {

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;
// Unlike the tree, the list is created without WS_VISIBLE; it appears only when a keyword is
// entered.
constexpr DWORD kListStyle =
    WS_CHILD | WS_BORDER | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SHOWSELALWAYS;
constexpr DWORD kListExStyle = 0x2024;  // check boxes, full-row selection, work areas

}  // namespace

DlgDeviceGroupFloat::DlgDeviceGroupFloat(CWnd* parent)
    : CDlgBaseMode(kTemplateId, parent),
      lettersLoader_(std::make_unique<CLoadTranslateResThread>()),
      keywordSearch_(std::make_unique<CSerchKeyWordThread>()),
      loader_(std::make_unique<AddCameraRsrcToTreeList>()) {
    RegisterEmptyTemplate(kTemplateId, WS_POPUP | WS_SYSMENU, 177, 337);
    // The cast selects the listener part of the object, whose address can differ from that of the
    // dialog itself. Unregister passes the same value to remove the listener.
    Key = reinterpret_cast<long>(static_cast<IDataUpdateListener*>(this));
}

DlgDeviceGroupFloat::~DlgDeviceGroupFloat() {
    // Set first, so that placing under way gives up early. The helpers are then stopped while the
    // tree, maps and locks they use are still alive.
    closing_ = true;
    Unregister();
    lettersLoader_->Wait();
    keywordSearch_->Cancel();
    loader_->Stop();
}

BOOL DlgDeviceGroupFloat::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetDialogCaption(*this, "摄像机列表");
    // The loader is set up before the chooser listens: a notice may come on the cache's thread
    // at once, and waits in the loader's queue.
    CreateControls();
    loader_->business = business_;
    loader_->receiver = this;
    keywordSearch_->callback = &DlgDeviceGroupFloat::SearchCallback;
    keywordSearch_->userData = this;
    if (business_ != nullptr) {
        AddUpdateType(UpdateData::kDepartments);
        AddUpdateType(UpdateData::kCameras);
        const int rc = business_->AddDataUpdateListener(this);
        // registered_ is set only on a zero result, so Unregister never removes a listener that
        // was not added. After a failure the dialog still loads; it just gets no updates.
        if (rc != 0)
            business_->WriteDebugLog(KV_LOG_DEBUG, "添加设备数据更新监听失败:<%d>", rc);
        else
            registered_ = true;
    }
    loader_->StartLoad();
    lettersLoader_->StartLoading();
    Layout();
    tree_.SetFocus();
    return TRUE;
}

void DlgDeviceGroupFloat::CreateControls() {
    const HMODULE skin = GetSkinModule();
    searchEdit_.SetResourceModule(skin);
    searchEdit_.CreateEx(0, "STATIC", "", kChildStyle, CRect(0, 0, 20, 22), this, kSearchEditId);
    CreateSkinButton(searchButton_, this, kSearchButtonId, "", skin);
    searchButton_.LoadImageFromResource(skin, kSearchImage);
    searchButton_.ShowWindow(SW_HIDE);

    tree_.Create(kTreeStyle, CRect(0, 0, 20, 20), this, kTreeId);
    ApplyBaseTreeStyle(tree_, skin);
    ApplyTreeCheckImages(tree_, kCheckImages);

    if (resultList_.GetSafeHwnd() == 0) {
        resultList_.SetResourceModule(skin);
        resultList_.Create(kListStyle, CRect(0, 0, 20, 20), this, kResultListId);
        resultList_.InsertCheckColumn();
        resultList_.LoadCheckImages(kListCheckImages, 22, RGB(255, 0, 255));
        resultList_.SetCheckImages(18, 19, 20, 21);  // the strip's plain check boxes
        resultList_.SetExtendedStyle(kListExStyle);
        resultList_.ShowWindow(SW_HIDE);
    }

    CreateSkinButton(okButton_, this, kOkId, "确认", skin);
    CreateSkinButton(cancelButton_, this, kCancelId, "取消", skin);
}

void DlgDeviceGroupFloat::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    // A size message can arrive before CreateControls has run, when there is nothing to place yet.
    if (tree_.GetSafeHwnd() != 0) Layout();
}

void DlgDeviceGroupFloat::Layout() {
    const CRect c = ChooserInner(*this);
    PlaceButtonPair(okButton_, cancelButton_, c);
    searchEdit_.MoveWindow(c.left + 3, c.top + 3, c.Width() - 6, 22);
    // Leaves 30 above for the search box and 38 below for the buttons. An inner area from (0,0) to
    // (300,400) gives a body from (0,30) to (300,362) and a list column 290 wide. Tree and list
    // share this rectangle because only one is shown at a time.
    const CRect body(c.left, c.top + 30, c.right, c.bottom - 38);
    tree_.MoveWindow(&body);
    resultList_.MoveWindow(&body);
    if (resultList_.GetColumnCount() > 0) resultList_.SetColumnWidth(0, body.Width() - 10);
}

BOOL DlgDeviceGroupFloat::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kOkId:
            Close(IDOK);
            return TRUE;
        case kCancelId:
            Close(IDCANCEL);
            return TRUE;
        case kSearchButtonId:
            SearchByBox();
            return TRUE;
        default:
            return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

LRESULT DlgDeviceGroupFloat::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The search box reports its text by this message; it is answered here and does not reach the
    // base class.
    if (message == CSearchEdit::kSearchMessage) {
        KeywordChanged(CSearchEdit::SearchTextOf(wParam));
        return 1;
    }
    return CDlgBaseMode::WindowProc(message, wParam, lParam);
}

// The Enter key in a dialog arrives here. With the focus in the search box it starts a search, or
// does nothing for an empty box, and the dialog stays open. The OK button has its own id and goes
// straight to Close.
void DlgDeviceGroupFloat::OnOK() {
    CWnd* focus = GetFocus();
    if (focus != nullptr && (focus == &searchEdit_.GetEdit() || focus == &searchEdit_)) {
        const std::string text = searchEdit_.GetEdit().GetWindowText();
        if (!text.empty()) keywordSearch_->Search(LowerGbk(text), 0);
        return;
    }
    Close(IDOK);
}

void DlgDeviceGroupFloat::OnCancel() { Close(IDCANCEL); }

void DlgDeviceGroupFloat::Close(int result) {
    // Every way out stops the placing under way and the search before the window goes.
    closing_ = true;
    keywordSearch_->Cancel();
    Unregister();
    // Reads the state of the tree or the list, so it must run before EndDialog. A cancel fills
    // chosenIds as well; the dialog result tells the two apart.
    FillChosenIds();
    EndDialog(result);
}

void DlgDeviceGroupFloat::Unregister() {
    // May be called twice, by Close and then by the destructor; the flag makes the second call do
    // nothing.
    if (!registered_ || business_ == nullptr) return;
    business_->RemoveDataUpdateListener(Key);
    registered_ = false;
}

void DlgDeviceGroupFloat::FillChosenIds() {
    chosenIds.clear();
    // While a keyword is set, only the selected result rows count and ticks in the tree are not
    // read. A row is turned into an id through rowIds_, which has the same order as the list.
    if (searchMode_) {
        for (int row = 0; row < resultList_.GetItemCount(); ++row)
            if (resultList_.GetItemState(row, LVIS_SELECTED) != 0 &&
                row < static_cast<int>(rowIds_.size()))
                chosenIds.push_back(rowIds_[row]);
        return;
    }
    std::map<HTREEITEM, FloatItemData> data;
    {
        KvMutexGuard guard(treeLock_);
        // Works on a copy, so the lock is not held during the walk through the tree control.
        data = itemData_;
    }
    // Depth first, children in order; only camera items are collected.
    std::vector<HTREEITEM> stack;
    std::vector<HTREEITEM> roots;
    for (HTREEITEM item = tree_.GetRootItem(); item != 0; item = tree_.GetNextSiblingItem(item))
        roots.push_back(item);
    // Pushed in reverse so that the first root is popped first. With roots A and B, and A1 and A2
    // under A, the visits run A, A1, A2, B.
    stack.assign(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        const HTREEITEM item = stack.back();
        stack.pop_back();
        const auto found = data.find(item);
        // Departments can be ticked too but are passed over here, as are items that have no data
        // recorded.
        if (found != data.end() && found->second.kind == FloatItemData::kCamera &&
            tree_.GetCheck(item))
            chosenIds.push_back(found->second.id);
        std::vector<HTREEITEM> children;
        for (HTREEITEM c = tree_.GetChildItem(item); c != 0; c = tree_.GetNextSiblingItem(c))
            children.push_back(c);
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
}

// ---- placing, on the loader thread ----

bool DlgDeviceGroupFloat::OnDepartmentsAdded(DepartmentMap& departments) {
    // Pass after pass, so that a child handed over before its parent finds it.
    std::vector<KvDOMAIN::Department> waiting;
    waiting.reserve(departments.size());
    for (const auto& entry : departments) waiting.push_back(entry.second);
    // OnDepartmentAdded answers false while the parent has no item, which marks the record as one
    // to offer again. The method itself returns true even if some department never found its
    // parent.
    OfferRecords(
        std::move(waiting),
        [this](KvDOMAIN::Department& department) { return OnDepartmentAdded(department); }, true);
    return true;
}

bool DlgDeviceGroupFloat::OnDepartmentAdded(KvDOMAIN::Department& department) {
    KvMutexGuard guard(treeLock_);
    if (groupItems_.count(department.DeviceID) != 0) return true;
    HTREEITEM parent = TVI_ROOT;
    if (!IsRootParentId(department.ParentID)) {
        const auto found = groupItems_.find(department.ParentID);
        // Refuses instead of falling back to the top level, because the parent may still come in a
        // later pass.
        if (found == groupItems_.end()) return false;
        parent = found->second;
    }
    InsertDepartment(department, parent, department.Name);
    return true;
}

HTREEITEM DlgDeviceGroupFloat::InsertDepartment(const KvDOMAIN::Department& department,
                                                HTREEITEM parent, const std::string& text) {
    // All top-level departments share one key, whichever root id their records carry. The caller
    // must hold treeLock_, since the sibling and item maps are changed here.
    const std::string parentKey = parent == TVI_ROOT ? std::string() : department.ParentID;
    auto& siblings = siblingOrder_[parentKey];
    // After the sibling of the next smaller name; a namesake keeps its entry and the new item
    // goes before it.
    const auto place = siblings.lower_bound(department.Name);
    // With A and C present, a new B finds C, steps back to A and goes after it. A second C also
    // finds the first C, steps back to A and lands between them. If no smaller sibling has an
    // item, the new one goes first.
    HTREEITEM after = TVI_FIRST;
    if (place != siblings.begin()) {
        const auto found = groupItems_.find(std::prev(place)->second);
        if (found != groupItems_.end()) after = found->second;
    }
    siblings.emplace(department.Name, department.DeviceID);
    const HTREEITEM item =
        tree_.InsertItemEx(parent, text.c_str(), kGroupImage, kGroupSelectedImage, -1, -1, after);
    if (item == 0) return 0;
    Remember(item, FloatItemData::kDepartment, department.DeviceID);
    groupItems_[department.DeviceID] = item;
    PostExpandIfFirstRoot(parent);
    return item;
}

bool DlgDeviceGroupFloat::OnCamerasAdded(CameraMap& cameras) {
    for (auto& entry : cameras) {
        // Checked before each camera, so closing the dialog does not have to wait for a long list
        // to finish.
        if (closing_) return false;
        if (PlaceCamera(entry.second) == Placing::kAborted) return false;
    }
    // Ticks are posted once the whole batch is placed, because a preset id can be resolved only
    // when its camera has an item.
    if (!presetIds.empty()) PostPresetTicks();
    return false;
}

bool DlgDeviceGroupFloat::OnCameraAdded(KvDOMAIN::Camera& camera) {
    // A refused camera and an aborted one both give false; only OnCamerasAdded tells them apart,
    // going on after the first and stopping at the second.
    return PlaceCamera(camera) == Placing::kPlaced;
}

DlgDeviceGroupFloat::Placing DlgDeviceGroupFloat::PlaceCamera(KvDOMAIN::Camera& camera) {
    if (closing_) return Placing::kAborted;
    // Counts as placed although it gets no item, so the caller does not take it for a refusal. It
    // is missing from cameraEntries_ too, and a search will not find it.
    if (camera.Status == 0 && camera.BeofflineHide) return Placing::kPlaced;  // left out
    HTREEITEM parent = TVI_ROOT;
    if (!IsRootParentId(camera.ParentGroupID)) {
        // Takes and releases the lock inside, so it is not held while a missing department is
        // fetched below.
        parent = PlacedGroupItem(camera.ParentGroupID);
        if (parent == 0) {
            // Its department was not handed over: fetch the chain and place it first.
            KvDOMAIN::Department department;
            std::vector<std::string> visiting;
            if (business_ == nullptr ||
                !business_->GetDepartment(camera.ParentGroupID, department) ||
                !PlaceChain(department, visiting))
                return Placing::kRefused;
            // PlaceChain has recorded the department by now, so the second call finds its item.
            // This relies on GetDepartment returning a record with the id that was asked for.
            return PlaceCamera(camera);
        }
    }
    KvMutexGuard guard(treeLock_);
    // Checked under the same lock as the insert, so two deliveries of one camera cannot both add
    // an item.
    if (cameraEntries_.count(camera.DeviceID) != 0) return Placing::kPlaced;
    const HTREEITEM item =
        tree_.InsertItemEx(parent, camera.Name.c_str(), CameraItemImage(camera.Status, false),
                           CameraItemImage(camera.Status, true), -1, -1, TVI_LAST);
    if (item == 0) return Placing::kRefused;
    Remember(item, FloatItemData::kCamera, camera.DeviceID);
    if (closing_) return Placing::kAborted;
    PostExpandIfFirstRoot(parent);
    // Entered last: searches and preset ticks look here, so they see only cameras whose item
    // exists.
    cameraEntries_.emplace(camera.DeviceID, CameraEntry{item, camera});
    return Placing::kPlaced;
}

// Places missing ancestors first, then the department itself. If C lies under B and B under A, and
// none is placed, the inserts run A, B, C. If X and Y name each other as parent, starting at X
// fetches Y, finds X already in visiting, puts Y at the top level and then X under Y.
bool DlgDeviceGroupFloat::PlaceChain(const KvDOMAIN::Department& department,
                                     std::vector<std::string>& visiting) {
    // A chain that comes back to itself is placed at the top level instead of looping.
    visiting.push_back(department.DeviceID);
    HTREEITEM parent = TVI_ROOT;
    if (!IsRootParentId(department.ParentID)) {
        const HTREEITEM known = PlacedGroupItem(department.ParentID);
        // An ancestor that is neither placed nor obtainable leaves parent at TVI_ROOT, so the
        // department still appears, at the top level.
        if (known != 0) parent = known;
        const bool cycle =
            std::find(visiting.begin(), visiting.end(), department.ParentID) != visiting.end();
        KvDOMAIN::Department upper;
        if (known == 0 && !cycle && business_ != nullptr &&
            business_->GetDepartment(department.ParentID, upper)) {
            if (!PlaceChain(upper, visiting)) return false;
            if (const HTREEITEM upperItem = PlacedGroupItem(department.ParentID))
                parent = upperItem;
        }
    }
    KvMutexGuard guard(treeLock_);
    // Looked up again because the lock was free during the fetches and the department may have
    // been placed meanwhile.
    if (groupItems_.count(department.DeviceID) != 0) return true;
    std::string text;
    FormatToString(text, "%s(0/0)", department.Name.c_str());
    KvDOMAIN::Department placed = department;
    // A department moved to the top level drops its parent id in the copy, so the record agrees
    // with its place in the tree.
    if (parent == TVI_ROOT) placed.ParentID[0] = '\0';
    return InsertDepartment(placed, parent, text) != 0;
}

HTREEITEM DlgDeviceGroupFloat::PlacedGroupItem(const char* id) {
    KvMutexGuard guard(treeLock_);
    const auto found = groupItems_.find(id);
    return found == groupItems_.end() ? 0 : found->second;
}

// The caller must hold treeLock_. A second call for the same item overwrites its data.
void DlgDeviceGroupFloat::Remember(HTREEITEM item, int kind, const char* id) {
    FloatItemData& data = itemData_[item];
    data.kind = kind;
    data.id = id;
}

void DlgDeviceGroupFloat::PostExpandIfFirstRoot(HTREEITEM parent) {
    if (parent == TVI_ROOT) return;
    CCustomTreeCtrl* tree = &tree_;
    gui_.Post([tree, parent] {
        // Tested when the posted work runs, not when it is posted, since a later department may
        // have become the first root by then. Only the first top-level department is opened.
        if (tree->GetRootItem() == parent) tree->ExpandItem(parent);
    });
}

void DlgDeviceGroupFloat::PostPresetTicks() {
    std::vector<HTREEITEM> items;
    {
        KvMutexGuard guard(treeLock_);
        for (const std::string& id : presetIds) {
            const auto found = cameraEntries_.find(id);
            // Preset ids whose camera was not placed are skipped. Only item handles are passed on,
            // so the posted work needs no lock.
            if (found != cameraEntries_.end()) items.push_back(found->second.item);
        }
    }
    CCustomTreeCtrl* tree = &tree_;
    gui_.Post([tree, items] {
        for (HTREEITEM item : items) tree->SetCheck(item, TRUE);
        tree->Invalidate(TRUE);
    });
}

size_t DlgDeviceGroupFloat::PlacedCameraCount() {
    KvMutexGuard guard(treeLock_);
    return cameraEntries_.size();
}

const FloatItemData* DlgDeviceGroupFloat::ItemData(HTREEITEM item) {
    KvMutexGuard guard(treeLock_);
    const auto found = itemData_.find(item);
    // The pointer is used after the lock is released. It stays valid while items are added, since
    // std::map does not move its entries, but erasing the entry would invalidate it.
    return found == itemData_.end() ? nullptr : &found->second;
}

long DlgDeviceGroupFloat::OnDataUpdate(UpdateDataType* event) {
    // Notices that arrive once closing has begun are dropped; the others are forwarded with the
    // loader as the target for additions.
    if (!closing_) ForwardDataNotice(business_, event, DataNoticeTargets{}.AddsInto(*loader_));
    return 0;
}

// ---- searching ----

void DlgDeviceGroupFloat::KeywordChanged(const std::string& text) {
    {
        std::lock_guard<std::mutex> guard(keywordLock_);
        // Set before the search starts, because ShowResults accepts only rows whose keyword equals
        // this text. Both sides are lowered by the same function.
        searchText_ = LowerGbk(text);
    }
    // A search still running is not cancelled here; its keyword no longer matches searchText_, so
    // its rows are dropped on arrival.
    if (text.empty()) {
        searchMode_ = false;
        resultList_.ShowWindow(SW_HIDE);
        tree_.ShowWindow(SW_SHOW);
        if (tree_.GetRootItem() != 0) tree_.SelectItem(tree_.GetRootItem());
        return;
    }
    // From here on FillChosenIds reads the list, not the tree.
    searchMode_ = true;
    tree_.ShowWindow(SW_HIDE);
    resultList_.ShowWindow(SW_SHOW);
    keywordSearch_->Search(LowerGbk(text), 1);
}

void DlgDeviceGroupFloat::SearchByBox() {
    const std::string text = searchEdit_.GetEdit().GetWindowText();
    // The hint shown in the box is ordinary text to GetWindowText, so it is treated as no keyword.
    if (text.empty() || text == CSearchEdit::kHint) {
        ShowNotice(GetSkinModule(), this, "请输入关键字!");
        return;
    }
    keywordSearch_->Search(LowerGbk(text), 0);
}

int DlgDeviceGroupFloat::SearchCallback(const char* keyword, unsigned char,
                                        const std::atomic<unsigned char>* stopFlag,
                                        void* userData) {
    // userData is the dialog pointer set in OnInitDialog, so the search has to be cancelled before
    // the dialog is destroyed.
    static_cast<DlgDeviceGroupFloat*>(userData)->RunSearch(keyword, stopFlag);
    return 0;
}

void DlgDeviceGroupFloat::RunSearch(const std::string& keyword,
                                    const std::atomic<unsigned char>* stopFlag) {
    const CLettersManager& letters = *lettersLoader_->Table();
    std::vector<std::string> ids, names;
    {
        // Held for the whole scan, so placing waits meanwhile; the stop flag, checked at each
        // camera, keeps that wait short when the search is no longer wanted.
        KvMutexGuard guard(treeLock_);
        for (const auto& [id, entry] : cameraEntries_) {
            // A newer keyword or a cancel ends this search at once.
            if (stopFlag->load() != 0) return;
            if (SubstringRuleMatches(letters, keyword, entry.camera.Name)) {
                ids.push_back(id);
                names.push_back(entry.camera.Name);
            }
        }
    }
    // Both lists are moved into the posted work and stay parallel: names[2] belongs to the camera
    // ids[2].
    gui_.Post([this, keyword, ids = std::move(ids), names = std::move(names)] {
        ShowResults(keyword, ids, names);
    });
}

void DlgDeviceGroupFloat::ShowResults(const std::string& keyword,
                                      const std::vector<std::string>& ids,
                                      const std::vector<std::string>& names) {
    {
        std::lock_guard<std::mutex> guard(keywordLock_);
        if (keyword != searchText_) return;  // a newer keyword's results come later
    }
    resultList_.DeleteAllItems();
    // Replaced together with the rows, so that row n of the list always stands for rowIds_[n].
    rowIds_ = ids;
    for (size_t row = 0; row < names.size(); ++row)
        resultList_.InsertItem(static_cast<int>(row), names[row].c_str());
    if (!searchMode_) return;
    // Preset cameras among the results start out selected, because selection is what FillChosenIds
    // takes as chosen in search mode.
    for (size_t row = 0; row < ids.size(); ++row)
        if (std::find(presetIds.begin(), presetIds.end(), ids[row]) != presetIds.end())
            resultList_.SetItemState(static_cast<int>(row), LVIS_SELECTED, LVIS_SELECTED);
}
