// The strategy tree's commands below the strategy: screens on an output, cameras on a window,
// their tour intervals and a window's automatic decoding. New ids are all had before anything
// is made, so that a failed one leaves nothing the platform never got.
#include <cstdio>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "DeviceTree/Choosers/DlgDeviceGroupFloat.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Panox/Dialogs/DlgDecOutTourAdd.h"
#include "plugins/Panox/Dialogs/DlgTourInfo.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyImages.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Strategy/WallModelLookup.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

namespace {

using panox::StrategyItem;

// The ids of an item and its ancestors up to the strategy: [0] the strategy's, then the
// output's and further down to the item's own; empty when the chain is shorter.
std::vector<std::string> IdChain(const StrategyItem& item) {
    // Walking up from the item, each ancestor's id goes in at the front, so the strategy ends up
    // first however deep the walk began.
    std::vector<std::string> ids;
    for (const StrategyItem* at = &item; at != nullptr && at->Kind >= panox::kStrategyItem;
         at = at->Parent)
        ids.insert(ids.begin(), at->Id);
    // Relies on the kinds being numbered consecutively from the strategy down: a screen must yield
    // three ids and a camera five. Callers test for empty and then index without further checks,
    // so a partial chain must not get out.
    const size_t depth = static_cast<size_t>(item.Kind - panox::kStrategyItem + 1);
    return ids.size() == depth ? ids : std::vector<std::string>();
}

// Picture for a window's state; whatever is not one of the three named states, kIdle included,
// gets the idle picture.
int WindowImage(int state) {
    switch (state) {
        case panox::kAutoRunning: return panox::kWindowAutoRunningImage;
        case panox::kAutoIdle: return panox::kWindowAutoIdleImage;
        case panox::kRunning: return panox::kWindowRunningImage;
        default: return panox::kWindowIdleImage;
    }
}

}  // namespace

// Builds the screen three times over, as tree items, as a record in the store and as the request,
// with the same ids in each. The output is found again by path after the dialog, and the ids are
// fetched before the first item is added.
void CDlgStrategyGroup::OnAddScreen() {
    const StrategyItem* caret = CaretItem(panox::kOutputItem);
    if (caret == nullptr || m_pStore == nullptr) return;
    // The caret item may be gone once the dialog closes, so its path is what is carried across;
    // caret is not touched again below.
    const std::vector<std::string> path = panox::StrategyTreeModel::PathOf(*caret);
    CDlgDecOutTourAdd dialog(this);
    dialog.SetSkinModule(panox::ImageModule());
    dialog.SetTitleText("添加解码屏");
    dialog.HideCloseButton();
    if (dialog.DoModal() != IDOK) return;
    if (!IsDecodeServiceOnline()) return;
    StrategyItem* outputItem = m_model.Find(path);
    if (outputItem == nullptr) return;
    const std::string outputId = outputItem->Id;
    const std::string strategyId = outputItem->Parent->Id;
    KvDOMAIN::DecStrategy* strategy = m_pStore->Find(strategyId);
    KvDOMAIN::DecOutStrategy* output = panox::FindOutput(strategy, outputId);
    if (output == nullptr) return;
    std::string tourId;
    if (!NewSpaceId(kSpaceTour, &tourId)) {
        ShowBox(CDlgMessage::kWarning, "警告", "获取解码输出轮巡编号失败！");
        return;
    }
    // One id per cell of the chosen layout: a four-cell screen asks for four window ids, and a
    // failure on the third returns with the tree and the store untouched.
    std::vector<std::string> windowIds(static_cast<size_t>(dialog.CellCount()));
    for (std::string& id : windowIds) {
        if (!NewSpaceId(kSpaceWindow, &id)) {
            ShowBox(CDlgMessage::kWarning, "警告", "获取解码显示策略编号失败！");
            return;
        }
    }
    KvDOMAIN::DecOutTour tour;
    CopyText(tour.DecOutTourId, tourId);
    CopyText(tour.DecOutStrategyID, outputId);
    // OutMode carries the cell count, the same number that sizes the window list below.
    tour.OutMode = dialog.CellCount();
    tour.GroupIndex = static_cast<int>(output->DecOutTourList.size()) + 1;
    tour.IntervalTime = dialog.ScreenInterval();
    CopyText(tour.Name, dialog.GetScreenName());
    StrategyItem* screen = m_model.AddItem(*outputItem, panox::kScreenItem, tourId,
                                           dialog.GetScreenName(), panox::kScreenIdleImage);
    // The camera interval has no place in the tour record, which holds the screen's own interval.
    // It is kept under the screen's item, where OnAddCamera looks it up for cameras added later.
    m_model.ScreenIntervals()[screen] = dialog.CameraInterval();
    for (size_t i = 0; i < windowIds.size(); ++i) {
        char label[32];
        std::snprintf(label, sizeof label, "子屏%d", static_cast<int>(i + 1));
        m_model.AddItem(*screen, panox::kWindowItem, windowIds[i], label, panox::kWindowIdleImage);
        KvDOMAIN::DecDisStrategy window;
        CopyText(window.DecOutTourId, tourId);
        CopyText(window.DecDisStrategyID, windowIds[i]);
        CopyText(window.Name, label);
        // Window channels count from 1, matching the number in the label: the first cell is
        // channel 1.
        window.DecDisChannIndex = static_cast<int>(i + 1);
        tour.DecDisStrategyList.push_back(window);
    }
    // The windows are already in the model, so this one call puts the screen and its whole subtree
    // into the control. Expanding and selecting below need the handles it sets.
    InsertNewItem(*screen);
    output->DecOutTourList.push_back(tour);
    // The wall is given the stored record, not the local tour. The address points into a vector,
    // so it holds only until the output's tour list next grows or shrinks.
    if (g_pVideoWallMgr != nullptr)
        g_pVideoWallMgr->ShowOutputTour(strategy->MonitorWallID, strategyId, outputId,
                                        &output->DecOutTourList.back());
    m_tree.Expand(outputItem->Handle, TVE_EXPAND);
    m_tree.Expand(screen->Handle, TVE_EXPAND);
    if (!screen->Children.empty()) m_tree.SelectItem(screen->Children.front()->Handle);
    KvDOMAIN::SpecDecOutTour request;
    CopyText(request.DecStrategyID, strategyId);
    CopyText(request.DecOutStrategyID, outputId);
    request.DecOutTour = tour;
    if (m_pBusiness->AddSpecDecOutTour(request) != 0)
        ShowBox(CDlgMessage::kNotice, "提示", "添加输出轮巡失败！");
}

// The platform is asked first, and the store and the tree change once it has agreed. The caret is
// read after the confirmation box has closed, so no item pointer is held across it.
void CDlgStrategyGroup::OnDeleteScreen() {
    if (!IsDecodeServiceOnline()) return;
    if (!Confirm("你确定要删除选择的屏吗?")) return;
    StrategyItem* screen = CaretItem(panox::kScreenItem);
    if (screen == nullptr || m_pStore == nullptr) return;
    const std::vector<std::string> ids = IdChain(*screen);
    if (ids.empty()) return;
    KvDOMAIN::SpecDecOutTourID request{ids[0], ids[1], ids[2]};
    if (m_pBusiness->DelDecOutTour(request) != 0) {
        ShowBox(CDlgMessage::kNotice, "提示", "删除解码屏失败！");
        return;
    }
    if (KvDOMAIN::DecOutStrategy* output = panox::FindOutput(m_pStore->Find(ids[0]), ids[1])) {
        auto& tours = output->DecOutTourList;
        // FindTour returns a pointer into this list, so its distance from data() is the index to
        // erase. The pointer is stale after the erase.
        if (KvDOMAIN::DecOutTour* tour = panox::FindTour(output, ids[2]))
            tours.erase(tours.begin() + (tour - tours.data()));
    }
    // Taken before DeleteItem, which removes the screen that holds the link.
    StrategyItem* outputItem = screen->Parent;
    DeleteItem(*screen);
    // A running output that has just lost its last screen has nothing left to show and goes back
    // to idle; with another screen remaining it keeps its state.
    if (outputItem->State == panox::kRunning && outputItem->Children.empty()) {
        outputItem->SetState(panox::kIdle, panox::kOutputIdleImage);
        RepaintChangedImages();
    }
}

// Read-only: the interval comes from the stored tour record, and the pointer to it is not used
// once the dialog runs, so a change to the store meanwhile does no harm here.
void CDlgStrategyGroup::OnScreenTourInfo() {
    const StrategyItem* screen = CaretItem(panox::kScreenItem);
    if (screen == nullptr || m_pStore == nullptr) return;
    const std::vector<std::string> ids = IdChain(*screen);
    if (ids.empty()) return;
    const KvDOMAIN::DecOutTour* tour =
        panox::FindTour(panox::FindOutput(m_pStore->Find(ids[0]), ids[1]), ids[2]);
    if (tour == nullptr) return;
    CDlgDecOutTourInfo dialog(this);
    dialog.SetSkinModule(panox::ImageModule());
    dialog.SetInterval(tour->IntervalTime);
    dialog.DoModal();
}

// Appends the chosen cameras to a window's display tour. As with a new screen, the window is found
// again by path after the chooser, and the tour ids are fetched before the store or the tree
// changes.
void CDlgStrategyGroup::OnAddCamera() {
    const StrategyItem* caret = CaretItem(panox::kWindowItem);
    if (caret == nullptr || m_pStore == nullptr) return;
    const std::vector<std::string> path = panox::StrategyTreeModel::PathOf(*caret);
    DlgDeviceGroupFloat chooser(this);
    chooser.SetSkinModule(panox::ImageModule());
    chooser.SetBusiness(m_pBusiness);
    chooser.HideCloseButton();
    if (chooser.DoModal() != IDOK) return;
    if (!IsDecodeServiceOnline()) return;
    std::vector<std::string> cameraIds;
    for (const std::string& id : chooser.chosenIds) {
        KvDOMAIN::Camera camera;
        // A camera is left out when its lookup succeeds and its Status is not 1; one whose lookup
        // returns false stays in the list.
        if (m_pBusiness->GetCamera(id.c_str(), camera) && camera.Status != 1) continue;
        cameraIds.push_back(id);
    }
    StrategyItem* windowItem = m_model.Find(path);
    if (windowItem == nullptr) return;
    const std::vector<std::string> ids = IdChain(*windowItem);
    if (ids.empty()) return;
    // Keyed by the screen item above the window. A screen without an entry gives its cameras
    // kDefaultCameraInterval.
    const auto interval = m_model.ScreenIntervals().find(windowItem->Parent);
    const int seconds = interval == m_model.ScreenIntervals().end() ? kDefaultCameraInterval
                                                                    : interval->second;
    KvDOMAIN::DecDisStrategy* window = panox::FindWindow(
        panox::FindTour(panox::FindOutput(m_pStore->Find(ids[0]), ids[1]), ids[2]), ids[3]);
    if (window == nullptr) return;
    // Each camera gets its own tour id, so the same camera can stand in a window more than once
    // and still be told apart.
    std::vector<std::string> tourIds(cameraIds.size());
    for (std::string& id : tourIds) {
        if (!NewSpaceId(kSpaceDisplayTour, &id)) {
            ShowBox(CDlgMessage::kWarning, "警告", "获取解码显示轮巡编号失败！");
            return;
        }
    }
    KvDOMAIN::SpecDecDisTourList request;
    CopyText(request.DecStrategyID, ids[0]);
    CopyText(request.DecOutStrategyID, ids[1]);
    CopyText(request.DecOutTourId, ids[2]);
    CopyText(request.DecDisStrategyID, ids[3]);
    // Read before the loop, because the loop itself lengthens the list: with two entries present,
    // two new cameras get GroupIndex 3 and 4.
    const int already = static_cast<int>(window->DecDisTourList.size());
    for (size_t i = 0; i < cameraIds.size(); ++i) {
        KvDOMAIN::DecDisTour entry;
        CopyText(entry.DecDisTourID, tourIds[i]);
        CopyText(entry.CameraId, cameraIds[i]);
        CopyText(entry.DecDisStrategyID, ids[3]);
        entry.GroupIndex = already + static_cast<int>(i) + 1;
        entry.IntervalTime = seconds;
        // The entry goes both into the stored window and into the request, which therefore carries
        // the new cameras and not those already there.
        window->DecDisTourList.push_back(entry);
        request.DecDisTourList.push_back(entry);
        KvDOMAIN::Camera camera;
        m_pBusiness->GetCamera(cameraIds[i].c_str(), camera);
        // The item's id joins the tour id and the camera id. Code that needs the bare tour id
        // calls TourId() on the item instead of using its id.
        StrategyItem* item = m_model.AddItem(*windowItem, panox::kCameraItem,
                                             panox::CameraItemId(tourIds[i], cameraIds[i]),
                                             camera.Name, panox::kCameraOnlineImage);
        InsertNewItem(*item);
        // Registers the item under its camera id together with its window and tour id, so that it
        // can be reached from the camera without walking the tree.
        m_model.Cameras().Add(cameraIds[i], {item, windowItem, tourIds[i]});
    }
    m_tree.Expand(windowItem->Handle, TVE_EXPAND);
    if (m_pBusiness->AddSpecDecDisTourList(request) != 0)
        ShowBox(CDlgMessage::kNotice, "提示", "添加显示轮巡失败！");
}

// Removes one entry of a window's display tour, not the camera itself: the same camera in another
// window or under another tour id stays.
void CDlgStrategyGroup::OnDeleteCamera() {
    if (!IsDecodeServiceOnline()) return;
    if (!Confirm("你确定要删除选择的摄像机吗?")) return;
    StrategyItem* camera = CaretItem(panox::kCameraItem);
    if (camera == nullptr || m_pStore == nullptr) return;
    const std::vector<std::string> ids = IdChain(*camera);
    if (ids.empty()) return;
    // The last id of the chain is the joined camera item id, so the tour id the platform and the
    // store know is taken from the item.
    const std::string disTourId = camera->TourId();
    KvDOMAIN::SpecDecDisTourIDList request{ids[0], ids[1], ids[2], ids[3], {disTourId}};
    if (m_pBusiness->DelDecDisTourList(request) != 0) {
        ShowBox(CDlgMessage::kNotice, "提示", "删除摄像机失败！");
        return;
    }
    KvDOMAIN::DecDisStrategy* window = panox::FindWindow(
        panox::FindTour(panox::FindOutput(m_pStore->Find(ids[0]), ids[1]), ids[2]), ids[3]);
    // As with screens, the pointer's distance from data() gives the position to erase; an entry
    // already gone from the store is passed over and the tree item is still deleted.
    if (KvDOMAIN::DecDisTour* entry = panox::FindDisplayTour(window, disTourId))
        window->DecDisTourList.erase(window->DecDisTourList.begin() +
                                     (entry - window->DecDisTourList.data()));
    DeleteItem(*camera);
}

// Goes down the store by the chain's first four ids to the window, then by the tour id to the
// entry, since the chain's fifth id is the joined one.
void CDlgStrategyGroup::OnCameraTourInfo() {
    const StrategyItem* camera = CaretItem(panox::kCameraItem);
    if (camera == nullptr || m_pStore == nullptr) return;
    const std::vector<std::string> ids = IdChain(*camera);
    if (ids.empty()) return;
    const KvDOMAIN::DecDisTour* entry = panox::FindDisplayTour(
        panox::FindWindow(
            panox::FindTour(panox::FindOutput(m_pStore->Find(ids[0]), ids[1]), ids[2]), ids[3]),
        camera->TourId());
    if (entry == nullptr) return;
    CDlgDecDisTourInfo dialog(this);
    dialog.SetSkinModule(panox::ImageModule());
    dialog.SetInterval(entry->IntervalTime);
    dialog.DoModal();
}

// The switched state is kept only when the platform took it.
void CDlgStrategyGroup::OnAutoDecode() {
    StrategyItem* window = CaretItem(panox::kWindowItem);
    if (window == nullptr || m_pStore == nullptr) return;
    if (!IsDecodeServiceOnline()) return;
    const std::vector<std::string> ids = IdChain(*window);
    if (ids.empty()) return;
    // The record itself is not needed; this ends the command when the store no longer holds the
    // window the tree shows.
    if (panox::FindWindow(panox::FindTour(panox::FindOutput(m_pStore->Find(ids[0]), ids[1]),
                                          ids[2]),
                          ids[3]) == nullptr)
        return;
    // Switches automatic decoding and leaves running or idle as it was. An idle window becomes
    // kAutoIdle and asks for on; a kAutoRunning one becomes kRunning and asks for off. The
    // starting value covers the idle case.
    int state = panox::kAutoIdle;
    if (window->State == panox::kAutoRunning) state = panox::kRunning;
    else if (window->State == panox::kAutoIdle) state = panox::kIdle;
    else if (window->State == panox::kRunning) state = panox::kAutoRunning;
    const bool on = state == panox::kAutoIdle || state == panox::kAutoRunning;
    const KvDOMAIN::SpecDecDisStrategyID request{ids[0], ids[1], ids[2], ids[3]};
    if (m_pBusiness->SetSpecDecDisStrategyAutoDec(request, on) != 0) {
        ShowBox(CDlgMessage::kNotice, "提示", "添加自动解码失败！");
        return;
    }
    window->SetState(state, WindowImage(state));
    RepaintChangedImages();
}
