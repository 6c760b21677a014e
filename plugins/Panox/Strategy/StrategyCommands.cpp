// The strategy tree's commands on whole strategies (add, upload, delete, start, stop) and
// what every command of the tree shares. A request the platform refuses is shown and leaves
// the tree, the strategy list and the running map as they were; after a modal box a command
// finds its items again by id, for notices and loader posts are handled while the box is up.
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Panox/PanoxModule.h"
#include "plugins/Panox/Strategy/DlgDecStrategyAdd.h"
#include "plugins/Panox/Strategy/DlgDecStrategyAddSuccess.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyImages.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/DlgDecScreenS.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

namespace {

using panox::StrategyItem;

// Room for 20 characters and the closing zero.
constexpr int kSpaceIdBytes = 21;
// Upper bound on the outputs OnAddStrategy gives a new strategy.
constexpr size_t kMaxOutputs = 64;

}  // namespace

// ---- shared ----

StrategyItem* CDlgStrategyGroup::CaretItem(int kind) const {
    // Null when the caret is on another kind of item, so a command's null check also covers being
    // invoked on the wrong level.
    StrategyItem* item = ItemOf(m_tree.GetSelectedItem());
    return item != nullptr && item->Kind == kind ? item : nullptr;
}

int CDlgStrategyGroup::ShowBox(int type, const char* title, const char* text) {
    CDlgMessage box(panox::ImageModule(), this);
    box.SetMessageType(type);
    box.SetTitle(title);
    box.SetMessageText(text);
    return static_cast<int>(box.DoModal());
}

// Fetches a new id of the given kind from the platform. On failure *id keeps its old value, so
// callers must go by the return value.
bool CDlgStrategyGroup::NewSpaceId(int kind, std::string* id) {
    char buffer[kSpaceIdBytes] = {};
    if (m_pBusiness == nullptr || m_pBusiness->GetSpaceNum(kind, buffer, kSpaceIdBytes) != 0)
        return false;
    // Ends the text even if the call filled the whole buffer.
    buffer[kSpaceIdBytes - 1] = '\0';
    *id = buffer;
    return true;
}

// The item must already hang in the model under a parent that is in the control, because the
// parent's handle says where it goes.
void CDlgStrategyGroup::InsertNewItem(StrategyItem& item) {
    InsertSubtree(item, item.Parent->Handle);
    RepaintChangedImages();
}

// The control's item goes first: its data points into the model.
void CDlgStrategyGroup::DeleteItem(StrategyItem& item) {
    if (item.Handle != 0) m_tree.DeleteItem(item.Handle);
    m_model.RemoveItem(item);
}

// What a stop the platform took changes here.
void CDlgStrategyGroup::MarkStopped(const std::string& wallId, StrategyItem& strategy) {
    strategy.SetState(panox::kIdle, panox::kStrategyIdleImage);
    m_model.ClearRunningStrategy(wallId);
    // The count is read after this wall's entry is cleared, so the subscription ends with the last
    // running strategy and lasts while another wall still runs one.
    if (m_model.RunningCount() == 0) Unsubscribe();
    if (m_pStore != nullptr)
        if (KvDOMAIN::DecStrategy* stored = m_pStore->Find(strategy.Id)) stored->IsEnable = 0;
    MarkStrategyIdle(wallId, &strategy);
}

// ---- strategies ----

void CDlgStrategyGroup::OnAddStrategy() {
    const StrategyItem* caret = CaretItem(panox::kWallItem);
    if (caret == nullptr || m_pStore == nullptr) return;
    const std::string wallId = caret->Id;
    CDlgDecStrategyAdd dialog(this);
    dialog.SetSkinModule(panox::ImageModule());
    dialog.SetTitleText("添加解码方案");
    dialog.HideCloseButton();
    if (dialog.DoModal() != IDOK) return;
    if (!IsDecodeServiceOnline()) return;
    std::string strategyId;
    if (!NewSpaceId(kSpaceStrategy, &strategyId)) {
        ShowBox(CDlgMessage::kWarning, "警告", "获取解码策略编号失败！");
        return;
    }
    StrategyItem* wall = m_model.Wall(wallId);
    if (wall == nullptr) return;
    const std::string name = dialog.GetStrategyName();
    StrategyItem* item =
        m_model.AddItem(*wall, panox::kStrategyItem, strategyId, name, panox::kStrategyIdleImage);
    // The strategy enters the control before its outputs, which are inserted under its handle.
    InsertNewItem(*item);
    KvDOMAIN::DecStrategy strategy;
    CopyText(strategy.DecStrategyID, strategyId);
    CopyText(strategy.Name, name);
    strategy.MonitorWallID = wallId;
    StrategyItem* firstOutput = nullptr;
    for (const KvDOMAIN::DecOutChann& channel : m_channels) {
        // Counts the outputs made so far, not the channels looked at, so channels of other walls
        // do not use up the limit.
        if (strategy.DecOutStrategyList.size() >= kMaxOutputs) break;
        if (channel.MonitorWallID != wallId) continue;
        std::string outputId;
        if (!NewSpaceId(kSpaceOutput, &outputId)) {
            // The path is taken while the item is still known to be good, since the box may let
            // the tree change. If the strategy is still there, the loop ends and it goes on with
            // the outputs made so far; otherwise the command ends.
            const std::vector<std::string> path = panox::StrategyTreeModel::PathOf(*item);
            ShowBox(CDlgMessage::kWarning, "警告", "获取解码输出策略编号失败！");
            item = m_model.Find(path);
            if (item == nullptr) return;
            break;
        }
        StrategyItem* output = m_model.AddItem(*item, panox::kOutputItem, outputId, channel.Name,
                                               panox::kOutputIdleImage);
        InsertNewItem(*output);
        if (firstOutput == nullptr) firstOutput = output;
        KvDOMAIN::DecOutStrategy out;
        CopyText(out.DecOutStrategyID, outputId);
        CopyText(out.DecOutChannID, channel.DecOutChannID);
        CopyText(out.DecStrategyID, strategyId);
        CopyText(out.Name, channel.Name);
        strategy.DecOutStrategyList.push_back(out);
    }
    // Put returns the record held by the store, and the canvas is loaded from that one. The
    // request further down is a separate copy.
    KvDOMAIN::DecStrategy& stored = m_pStore->Put(strategy);
    if (g_pVideoWallMgr != nullptr && g_pVideoWallMgr->Canvas() != nullptr)
        g_pVideoWallMgr->Canvas()->LoadStrategy(stored);
    m_tree.Expand(item->Parent->Handle, TVE_EXPAND);
    m_tree.Expand(item->Handle, TVE_EXPAND);
    if (firstOutput != nullptr && firstOutput->Parent != item) firstOutput = nullptr;
    if (firstOutput != nullptr) m_tree.SelectItem(firstOutput->Handle);
    KvDOMAIN::DecStrategy request = stored;
    if (m_pBusiness->AddDecStrategy(request) != 0)
        ShowBox(CDlgMessage::kNotice, "提示", "添加解码策略失败！");
}

// The state of the item stays: an upload neither starts nor stops the strategy.
void CDlgStrategyGroup::OnUploadStrategy() {
    if (!IsDecodeServiceOnline()) return;
    const StrategyItem* item = CaretItem(panox::kStrategyItem);
    if (item == nullptr || m_pStore == nullptr) return;
    KvDOMAIN::DecStrategy* stored = m_pStore->Find(item->Id);
    if (stored == nullptr) return;
    KvDOMAIN::DecStrategy request = *stored;
    const long result = m_pBusiness->UploadDecStrategy(request);
    CDlgDecStrategyAddSuccess dialog(this);
    dialog.SetSkinModule(panox::ImageModule());
    dialog.HideCloseButton();
    dialog.SetTitleText("上传方案");
    dialog.SetMessage(result == 0 ? "上传方案成功。" : "上传方案失败。");
    dialog.DoModal();
}

// A running strategy is stopped first; a refused stop or delete ends the command.
void CDlgStrategyGroup::OnDeleteStrategy() {
    if (!IsDecodeServiceOnline()) return;
    if (!Confirm("你确定要删除选择的解码方案吗?")) return;
    StrategyItem* item = CaretItem(panox::kStrategyItem);
    if (item == nullptr || item->Parent == nullptr) return;
    // Both ids are copied up front, as strategyId is still needed for the store after the stop and
    // the delete request.
    const std::string strategyId = item->Id;
    const std::string wallId = item->Parent->Id;
    if (m_model.RunningStrategy(wallId) == item) {
        if (m_pBusiness->StopDecStrategy(strategyId.c_str()) != 0) {
            ShowBox(CDlgMessage::kNotice, "提示", "停止解码方案失败！");
            return;
        }
        // Marked as soon as the stop is accepted and before the delete is sent: if the delete is
        // then refused, the strategy remains in the tree, shown as stopped, which matches the
        // platform.
        MarkStopped(wallId, *item);
    }
    if (m_pBusiness->DelDecStrategy(strategyId) != 0) {
        ShowBox(CDlgMessage::kNotice, "提示", "删除解码方案失败！");
        return;
    }
    // The store's record goes before the tree item; strategyId is a copy and does not depend on
    // the item.
    if (m_pStore != nullptr) m_pStore->Remove(strategyId);
    DeleteItem(*item);
}

// Sent before it is marked: a refused start leaves the strategy idle.
void CDlgStrategyGroup::OnStartStrategy() {
    if (!IsDecodeServiceOnline()) return;
    StrategyItem* item = CaretItem(panox::kStrategyItem);
    if (item == nullptr || item->Parent == nullptr) return;
    const std::string wallId = item->Parent->Id;
    // One running strategy per wall: a second start on the same wall is turned down here without
    // asking the platform, while another wall may run its own.
    if (m_model.RunningStrategy(wallId) != nullptr) {
        ShowBox(CDlgMessage::kNotice, "提示", "已启动一个解码方案了！");
        return;
    }
    const std::string strategyId = item->Id;
    if (m_pBusiness->StartDecStrategy(strategyId.c_str()) != 0) {
        ShowBox(CDlgMessage::kNotice, "提示", "启动解码方案失败！");
        return;
    }
    item->SetState(panox::kRunning, panox::kStrategyRunningImage);
    // The counterpart of the Unsubscribe in MarkStopped, which ends the subscription when no wall
    // has a running strategy left.
    Subscribe(true);
    m_model.SetRunningStrategy(wallId, item);
    if (m_pStore != nullptr)
        if (KvDOMAIN::DecStrategy* stored = m_pStore->Find(strategyId)) stored->IsEnable = 1;
    RepaintChangedImages();
}

// The item's state is not consulted, so the platform decides whether the stop goes through; when
// it refuses, nothing is marked here.
void CDlgStrategyGroup::OnStopStrategy() {
    if (!IsDecodeServiceOnline()) return;
    StrategyItem* item = CaretItem(panox::kStrategyItem);
    if (item == nullptr || item->Parent == nullptr) return;
    if (m_pBusiness->StopDecStrategy(item->Id.c_str()) != 0) {
        ShowBox(CDlgMessage::kNotice, "提示", "停止解码方案失败！");
        return;
    }
    MarkStopped(item->Parent->Id, *item);
}
