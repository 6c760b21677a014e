/*
 * Carries out the device panel's commands that add, rename and delete custom groups, scenes and
 * their cameras. OnGroupCommand picks the handler; the handler checks the selected item, asks the
 * operator, sends the change to the platform, and touches the tree only once the platform has
 * accepted it. Items of cameras that are playing are also recorded in the grid's opened-videos
 * registry, and these entries must be removed before the tree items they name. Most handlers serve
 * both kinds, with scenes telling them which one is meant.
 */
#include "plugins/Lumet/Panel/PanelGroupCommands.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "DeviceTree/Choosers/DlgCustomGroupFloat.h"
#include "DeviceTree/Choosers/DlgDeviceGroupFloat.h"
#include "DeviceTree/Dialogs/DlgNameAdd.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/CameraItemStates.h"
#include "plugins/Lumet/Panel/LivePanelTrees.h"
#include "plugins/Lumet/Panel/PanelCommands.h"
#include "plugins/Lumet/Panel/PanelSearch.h"

namespace {

// These go as the first argument of the Upload calls and tell the platform what to do with the
// records that follow.
constexpr int kUploadAdd = 2;
constexpr int kUploadDelete = 3;
constexpr int kUploadDeleteAll = 4;
constexpr int kUploadChange = 5;
// The kind of id that GetSpaceNum is asked for.
constexpr int kGroupIds = 1;
constexpr int kSceneIds = 2;
// Room for 20 characters and the final zero.
constexpr int kIdBuffer = 21;

template <size_t N>
void Copy(char (&to)[N], const std::string& from) {
    std::snprintf(to, N, "%s", from.c_str());
}

// The cached record with its new name, sent as a change; the name it had is given back. Empty
// when the cache has no such record, else whether the platform took it.
template <typename Record, size_t N, typename Read, typename Upload>
std::optional<bool> SendRenamed(Read read, char (Record::*field)[N], const std::string& name,
                                std::string& old, Upload upload) {
    // The whole record is read and only one field is replaced, so its other fields go back to the
    // platform as they were.
    Record record;
    if (!read(record)) return std::nullopt;
    // Taken before the next line overwrites it; the log needs both names.
    old = record.*field;
    Copy(record.*field, name);
    std::vector<Record> records{record};
    return upload(records) >= 0;
}

// The cached record, or one named by the node when the cache lost it, so that the platform
// learns which, sent as a deletion; its name is given back.
template <typename Record, size_t I, size_t N, typename Read, typename Upload>
bool SendDeleted(Read read, char (Record::*idField)[I], char (Record::*nameField)[N],
                 const KvItemInfo& node, std::string& name, Upload upload) {
    Record record;
    // The fallback fills only the id and the name, from the tree node, so a group that the cache
    // no longer has can still be deleted.
    if (!read(record)) {
        Copy(record.*idField, node.id);
        Copy(record.*nameField, node.name);
    }
    name = record.*nameField;
    std::vector<Record> records{record};
    return upload(records) >= 0;
}

// The attribute lets the compiler check the arguments against the format. The text is cut at 511
// bytes, which matters only for very long names in a log line.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char text[512] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void CPanelGroupCommands::WriteOperationLog(const std::string& text, bool ok) {
    if (context_.business == nullptr) return;
    CLocalLogInfo entry;
    entry.nType = 1;
    entry.nLogType = 0;
    entry.szDesc = text;
    // The result is the operator's view of the command: success when the platform accepted it,
    // failure otherwise.
    entry.szNote = ok ? "成功" : "失败";
    context_.business->WriteLocalLog(entry);
}

// A new name for a child of parent: the dialog again after a clash, until the operator gives a
// free name or cancels.
bool CPanelGroupCommands::AskName(bool scenes, const std::string& parentId, const char* caption,
                                  const std::string& initial, std::string& name) {
    for (;;) {
        // A new dialog each round, of the class that fits the kind. After a clash it starts from
        // initial again and not from the name just refused.
        std::unique_ptr<CDlgNameAdd> dialog;
        if (scenes)
            dialog = std::make_unique<CDlgSceneAdd>(context_.window);
        else
            dialog = std::make_unique<CDlgCustomGroupAdd>(context_.window);
        dialog->SetSkinModule(context_.skin);
        dialog->title = caption;
        dialog->name = initial;
        if (dialog->DoModal() != IDOK) return false;
        name = dialog->GetName();
        // When renaming, the old name is among the parent's child names and would count as a clash
        // with itself. It is let through here, and OnRename then ends without sending anything.
        if (!initial.empty() && name == initial) return true;
        if (!Contains(trees_.Groups()->ChildNames(scenes, parentId), name)) return true;
        context_.ShowMessage(2, "提示",
                             scenes ? "场景名已存在,请重新输入！" : "组名已存在,请重新输入！");
    }
}

void CPanelGroupCommands::OnAddCustomGroup() {
    KvItemInfo parent;
    if (context_.business == nullptr || !trees_.DescribeSelected(parent)) return;
    // The new group goes under the selected item, so that must be the custom-group folder or
    // another custom group.
    if (parent.type != KvNodeType::kCustomGroupRoot && parent.type != KvNodeType::kCustomGroup)
        return;
    std::string name;
    if (!AskName(false, parent.id, "添加自定义组", "", name)) return;
    char id[kIdBuffer] = {};
    // The id comes from the platform before the record is built. Here only 0 is success, while the
    // uploads succeed with any result that is not negative.
    if (context_.business->GetSpaceNum(kGroupIds, id, sizeof id) != 0) return;
    KvDOMAIN::CustomGroup record;
    Copy(record.GroupId, id);
    Copy(record.Name, name);
    // A group at the top is sent with an empty parent, because the folder is an item of the tree
    // and not a group on the platform. The tree itself is still given the folder's id below.
    Copy(record.ParentID, parent.type == KvNodeType::kCustomGroupRoot ? "" : parent.id);
    std::vector<KvDOMAIN::CustomGroup> records{record};
    const bool ok = context_.business->UploadCustomGroup(kUploadAdd, records) >= 0;
    WriteOperationLog(Format("添加自定义组: %s 操作", name.c_str()), ok);
    if (!ok) return;
    trees_.Groups()->AddGroup(false, parent.id, id, name);
    tree().ExpandItem(tree().GetSelectedItem());
}

// Both callers check business and grid first, as neither is tested here. A camera missing from the
// cache is passed over and gets no item.
void CPanelGroupCommands::AddGroupMembers(const std::string& groupId,
                                          const std::vector<std::string>& cameraIds) {
    for (const std::string& cameraId : cameraIds) {
        KvDOMAIN::Camera camera;
        if (!context_.business->GetCamera(cameraId.c_str(), camera)) continue;
        const int state = states_.CameraItemState(camera, true);
        const HTREEITEM item = trees_.Groups()->AddMember(false, groupId, cameraId, camera.Name,
                                                          camera.Status == 1, state, 0);
        // A new item of a camera that is already playing or recording has to join the registry, so
        // that the grid knows it along with the camera's other items.
        if (item != 0 && (state == KvLiveState::kPlaying || state == KvLiveState::kRecording))
            context_.grid->OpenedVideos().AddOpenedVideoWnd(cameraId.c_str(),
                                                            static_cast<int>(item));
    }
}

void CPanelGroupCommands::OnAddGroupCameras() {
    const HTREEITEM item = tree().GetSelectedItem();
    KvItemInfo group;
    if (context_.business == nullptr || !trees_.DescribeItem(item, group) ||
        group.type != KvNodeType::kCustomGroup)
        return;
    // Used twice: the chooser shows these cameras as already chosen, and the loop below leaves
    // them out of what is sent.
    const std::vector<std::string> present = trees_.Groups()->MemberIds(false, group.id);
    DlgDeviceGroupFloat chooser(context_.window);
    chooser.SetSkinModule(context_.skin);
    chooser.SetBusiness(context_.business);
    chooser.presetIds = present;
    if (chooser.DoModal() != IDOK) return;
    std::vector<KvDOMAIN::Group_Camera> records;
    std::vector<std::string> added;
    for (const std::string& cameraId : chooser.chosenIds) {
        KvDOMAIN::Camera camera;
        // Skips cameras already in the group, those chosen twice and those the cache does not
        // know. With A present and A, B, B chosen, only B is sent.
        if (Contains(present, cameraId) || Contains(added, cameraId) ||
            !context_.business->GetCamera(cameraId.c_str(), camera))
            continue;
        KvDOMAIN::Group_Camera record;
        Copy(record.CameraId, cameraId);
        Copy(record.ParentID, group.id);
        records.push_back(record);
        added.push_back(cameraId);
    }
    // Sent even when nothing new was chosen, as the platform expects.
    const bool ok = context_.business->UploadCustomGroupCamera(kUploadAdd, records) >= 0;
    WriteOperationLog(Format("添加摄像机到自定义组 %s 操作", group.id.c_str()), ok);
    if (!ok) return;
    if (context_.grid != nullptr) AddGroupMembers(group.id, added);
    tree().ExpandItem(item);
}

void CPanelGroupCommands::OnDeleteGroup(bool scenes) {
    KvItemInfo group;
    // The node must match the kind the command is for, so a scene command does nothing on a custom
    // group and the reverse.
    if (context_.business == nullptr || !trees_.DescribeSelected(group) ||
        group.type != (scenes ? KvNodeType::kScene : KvNodeType::kCustomGroup))
        return;
    if (context_.ShowMessage(1, "提示",
                             scenes ? "确定要删除该场景吗？" : "确定要删除该自定义组吗？") != IDOK)
        return;
    std::string name;
    const bool ok = UploadDeletion(scenes, group, name);
    WriteOperationLog(Format(scenes ? "删除场景: %s 操作" : "删除自定义组: %s 操作", name.c_str()),
                      ok);
    if (!ok) return;
    // Before RemoveGroup, because the walk needs the child items while they are still in the tree.
    ForgetItemsBelow(tree().GetSelectedItem());
    trees_.Groups()->RemoveGroup(scenes, group.id);
}

// Both branches do the same work and differ only in the record type, its fields and the calls. The
// caller has checked business, and name receives the deleted group's name for the log.
bool CPanelGroupCommands::UploadDeletion(bool scenes, const KvItemInfo& group, std::string& name) {
    IBusiness& business = *context_.business;
    const char* id = group.id.c_str();
    if (scenes)
        return SendDeleted<KvDOMAIN::Scene>(
            [&](KvDOMAIN::Scene& record) { return business.GetScene(id, record); },
            &KvDOMAIN::Scene::SceneId, &KvDOMAIN::Scene::RemarkName, group, name,
            [&](std::vector<KvDOMAIN::Scene>& records) {
                return business.UploadScene(kUploadDelete, records);
            });
    return SendDeleted<KvDOMAIN::CustomGroup>(
        [&](KvDOMAIN::CustomGroup& record) { return business.GetCustomGroup(id, record); },
        &KvDOMAIN::CustomGroup::GroupId, &KvDOMAIN::CustomGroup::Name, group, name,
        [&](std::vector<KvDOMAIN::CustomGroup>& records) {
            return business.UploadCustomGroup(kUploadDelete, records);
        });
}

// The registry's records keep no item that the tree is about to delete.
void CPanelGroupCommands::ForgetItemsBelow(HTREEITEM item) {
    if (context_.grid == nullptr || item == 0) return;
    for (HTREEITEM child = tree().GetChildItem(item); child != 0;
         child = tree().GetNextSiblingItem(child)) {
        KvItemInfo node;
        // A camera item is taken out of the registry; anything else is searched in turn, so
        // cameras in nested groups are found at any depth.
        if (trees_.DescribeItem(child, node) && node.type >= KvNodeType::kDepartmentCamera)
            context_.grid->OpenedVideos().RemoveOpenedVideoWnd(node.id.c_str(),
                                                               static_cast<int>(child));
        else
            ForgetItemsBelow(child);
    }
}

void CPanelGroupCommands::OnDeleteMember(bool scenes) {
    const HTREEITEM item = tree().GetSelectedItem();
    KvItemInfo camera;
    KvItemInfo group;
    if (context_.business == nullptr || !trees_.DescribeItem(item, camera) ||
        !trees_.DescribeItem(tree().GetParentItem(item), group))
        return;
    // The parent decides whether the command fits: a camera under a department, or under the other
    // kind of group, is left alone.
    if (group.type != (scenes ? KvNodeType::kScene : KvNodeType::kCustomGroup)) return;
    if (context_.ShowMessage(1, "提示", "确定要删除该监控点吗？") != IDOK) return;
    bool ok = false;
    std::string text;
    if (scenes) {
        text = Format("删除场景 %s 下的摄像机: %s 操作", group.id.c_str(), camera.id.c_str());
        KvDOMAIN::Scene_Camera record;
        Copy(record.SceneId, group.id);
        Copy(record.CameraId, camera.id);
        std::vector<KvDOMAIN::Scene_Camera> records{record};
        ok = context_.business->UploadSceneCamera(kUploadDelete, records) >= 0;
    } else {
        text =
            Format("删除自定义组 %s 下的摄像机: %s 操作", group.name.c_str(), camera.name.c_str());
        KvDOMAIN::Group_Camera record;
        Copy(record.CameraId, camera.id);
        Copy(record.ParentID, group.id);
        std::vector<KvDOMAIN::Group_Camera> records{record};
        ok = context_.business->UploadCustomGroupCamera(kUploadDelete, records) >= 0;
    }
    WriteOperationLog(text, ok);
    if (!ok) return;
    // Only this item leaves the registry. The camera may have other items, and those keep their
    // entries.
    if (context_.grid != nullptr)
        context_.grid->OpenedVideos().RemoveOpenedVideoWnd(camera.id.c_str(),
                                                           static_cast<int>(item));
    trees_.Groups()->RemoveMember(scenes, group.id, camera.id);
}

void CPanelGroupCommands::OnRename(bool scenes) {
    const HTREEITEM item = tree().GetSelectedItem();
    KvItemInfo group;
    if (context_.business == nullptr || !trees_.DescribeItem(item, group) ||
        group.type != (scenes ? KvNodeType::kScene : KvNodeType::kCustomGroup))
        return;
    std::string name;
    // Cancelling and keeping the old name both end here, with nothing sent and nothing logged.
    if (!AskName(scenes, group.parentId, scenes ? "修改场景名称" : "修改自定义组", group.name,
                 name) ||
        name == group.name)
        return;
    IBusiness& business = *context_.business;
    const char* id = group.id.c_str();
    std::string old;
    // Three outcomes: empty when the cache has no such record, false when the platform refused the
    // change, true when it was made.
    std::optional<bool> ok;
    if (scenes)
        ok = SendRenamed<KvDOMAIN::Scene>(
            [&](KvDOMAIN::Scene& record) { return business.GetScene(id, record); },
            &KvDOMAIN::Scene::RemarkName, name, old,
            [&](std::vector<KvDOMAIN::Scene>& records) {
                return business.UploadScene(kUploadChange, records);
            });
    else
        ok = SendRenamed<KvDOMAIN::CustomGroup>(
            [&](KvDOMAIN::CustomGroup& record) { return business.GetCustomGroup(id, record); },
            &KvDOMAIN::CustomGroup::Name, name, old,
            [&](std::vector<KvDOMAIN::CustomGroup>& records) {
                return business.UploadCustomGroup(kUploadChange, records);
            });
    // Tests whether there is an answer, not what it is. Only the missing record ends here, with a
    // debug line; a refusal goes on and is logged as a failed operation.
    if (!ok) {
        business.WriteDebugLog(KV_LOG_DEBUG,
                               scenes ? "获取场景 %s 信息失败~" : "获取自定义组 %s 信息失败~", id);
        return;
    }
    WriteOperationLog(Format(scenes ? "修改场景名: %s 为 %s 操作" : "修改自定义组名: %s 为 %s 操作",
                             old.c_str(), name.c_str()),
                      *ok);
    if (*ok) trees_.Groups()->RenameGroup(scenes, group.id, name);
}

void CPanelGroupCommands::OnDeleteAll(bool scenes) {
    if (context_.business == nullptr) return;
    if (context_.ShowMessage(
            1, "提示", scenes ? "确定要删除所有场景吗？" : "确定要删除所有自定义组吗？") != IDOK)
        return;
    bool ok = false;
    if (scenes) {
        // The list is empty because the operation code alone says that everything of this kind
        // goes.
        std::vector<KvDOMAIN::Scene> none;
        ok = context_.business->UploadScene(kUploadDeleteAll, none) >= 0;
        WriteOperationLog("删除所有场景", ok);
    } else {
        std::vector<KvDOMAIN::CustomGroup> none;
        ok = context_.business->UploadCustomGroup(kUploadDeleteAll, none) >= 0;
        WriteOperationLog("删除所有自定义组", ok);
    }
    if (!ok) {
        context_.ShowMessage(2, "提示", scenes ? "删除所有场景失败~" : "删除所有自定义组失败~");
        return;
    }
    // The same order as for a single group: registry entries first, while the items below the
    // folder can still be walked, then the items.
    ForgetItemsBelow(scenes ? trees_.SceneRootItem() : trees_.GroupRootItem());
    trees_.Groups()->RemoveAll(scenes);
}

void CPanelGroupCommands::OnAddScene() {
    // A scene is a copy of the current layout and its panes, so without a grid there is nothing to
    // save.
    if (context_.business == nullptr || context_.grid == nullptr) return;
    std::string name;
    if (!AskName(true, CGroupTreeBuilder::kRootId, "添加场景", "", name)) return;
    char id[kIdBuffer] = {};
    if (context_.business->GetSpaceNum(kSceneIds, id, sizeof id) != 0) return;
    int mode = 0;
    int count = 0;
    // Gives the layout mode stored in the scene and the number of panes that the loop below goes
    // through.
    context_.grid->GetLayoutMode(&mode, &count);
    KvDOMAIN::Scene scene;
    Copy(scene.SceneId, id);
    scene.ViewMode = mode;
    Copy(scene.RemarkName, name);
    std::vector<KvDOMAIN::Scene> scenes{scene};
    // The scene goes to the platform before its cameras, whose records refer to it by id. The two
    // uploads are logged separately.
    const bool ok = context_.business->UploadScene(kUploadAdd, scenes) >= 0;
    WriteOperationLog(Format("添加场景 %s 操作", name.c_str()), ok);
    if (!ok) return;
    const HTREEITEM sceneItem =
        trees_.Groups()->AddGroup(true, CGroupTreeBuilder::kRootId, id, name);
    // What the panes show now: a pane whose play started belongs to the scene.
    std::vector<KvDOMAIN::Scene_Camera> members;
    // Panes are numbered from 1, and the number is stored as the camera's place in the scene. With
    // panes 1 and 3 open in a layout of four, two members are sent, with ViewIndex 1 and 3.
    for (int pane = 1; pane <= count; ++pane) {
        CLiveVideoWnd* wnd = context_.grid->GetVideoWnd(pane);
        KvDOMAIN::Camera camera;
        if (wnd == nullptr || !wnd->IsOpened() ||
            !context_.business->GetCamera(wnd->CameraId(), camera))
            continue;
        KvDOMAIN::Scene_Camera member;
        Copy(member.SceneId, id);
        Copy(member.CameraId, camera.DeviceID);
        member.ViewIndex = pane;
        members.push_back(member);
    }
    const bool sent = context_.business->UploadSceneCamera(kUploadAdd, members) >= 0;
    WriteOperationLog("添加场景摄像机操作", sent);
    // The scene itself was accepted before this, so it keeps its item in the tree, without
    // cameras.
    if (!sent) return;
    // A second pass, so that camera items appear only after the platform has accepted the whole
    // list.
    for (const KvDOMAIN::Scene_Camera& member : members) {
        KvDOMAIN::Camera camera;
        if (!context_.business->GetCamera(member.CameraId, camera)) continue;
        // Only a camera whose video runs gets an item; one still opening is only sent.
        const int state = states_.CameraItemState(camera, true);
        if (state != KvLiveState::kTalkback && state != KvLiveState::kRecording &&
            state != KvLiveState::kPlaying)
            continue;
        const HTREEITEM item = trees_.Groups()->AddMember(
            true, id, member.CameraId, camera.Name, camera.Status == 1, state, member.ViewIndex);
        // Each new item is registered under its camera, as in AddGroupMembers, so that
        // ForgetItemsBelow can take it out again when the scene is deleted.
        if (item != 0)
            context_.grid->OpenedVideos().AddOpenedVideoWnd(member.CameraId,
                                                            static_cast<int>(item));
    }
    tree().ExpandItem(sceneItem);
}

// From the tree (a camera under a department) or from a search row.
void CPanelGroupCommands::AddCameraToGroup(const KvItemInfo& camera, bool fromList) {
    if (context_.business == nullptr) return;
    CDlgCustomGroupFloat chooser(context_.window);
    chooser.SetSkinModule(context_.skin);
    chooser.SetBusiness(context_.business);
    // Ends on cancel, when no group was chosen, and when the chosen group is not in this tree, as
    // there would be no item to add to.
    if (chooser.DoModal() != IDOK || chooser.chosenGroupId.empty() ||
        !trees_.Groups()->HasGroup(false, chooser.chosenGroupId))
        return;
    const std::string groupId = chooser.chosenGroupId;
    const HTREEITEM groupItem = trees_.Groups()->ItemOf(false, groupId);
    // Opens the group and then each item above it up to the top, so that the group is visible
    // however deeply it is nested.
    const auto reveal = [this, groupItem] {
        for (HTREEITEM at = groupItem; at != 0; at = tree().GetParentItem(at))
            tree().ExpandItem(at);
    };
    // Already a member, so nothing is sent. The tree command still shows the group, while the
    // search list leaves the tree as it is.
    if (Contains(trees_.Groups()->MemberIds(false, groupId), camera.id)) {
        if (!fromList) reveal();
        return;
    }
    KvDOMAIN::Camera record;
    if (!context_.business->GetCamera(camera.id.c_str(), record)) return;
    KvDOMAIN::Group_Camera member;
    Copy(member.CameraId, camera.id);
    Copy(member.ParentID, groupId);
    std::vector<KvDOMAIN::Group_Camera> members{member};
    const long result = context_.business->UploadCustomGroupCamera(kUploadAdd, members);
    // The tree command writes no log and takes any answer but 0 as a refusal.
    if (fromList)
        WriteOperationLog(Format("添加摄像机到自定义组 %s 操作", groupId.c_str()), result >= 0);
    // The two ways in read the answer differently. A result of 1 adds the camera when it came from
    // the search list, but ends the command when it came from the tree.
    if (fromList ? result < 0 : result != 0) return;
    if (context_.grid != nullptr) AddGroupMembers(groupId, {camera.id});
    reveal();
}

// True means that the id belongs to these commands, even if the handler did nothing because the
// selection did not fit or the operator cancelled. False leaves the id to the caller.
bool CPanelGroupCommands::OnGroupCommand(UINT id) {
    using namespace lumet::PanelCommand;
    KvItemInfo camera;
    switch (id) {
        case kAddGroup:
            OnAddCustomGroup();
            return true;
        case kAddGroupCameras:
            OnAddGroupCameras();
            return true;
        case kDeleteGroup:
            OnDeleteGroup(false);
            return true;
        case kDeleteGroupCamera:
            OnDeleteMember(false);
            return true;
        case kRenameGroup:
            OnRename(false);
            return true;
        case kDeleteAllGroups:
            OnDeleteAll(false);
            return true;
        case kAddScene:
            OnAddScene();
            return true;
        case kDeleteAllScenes:
            OnDeleteAll(true);
            return true;
        case kDeleteScene:
            OnDeleteGroup(true);
            return true;
        case kDeleteSceneCamera:
            OnDeleteMember(true);
            return true;
        case kRenameScene:
            OnRename(true);
            return true;
        case kAddCameraToGroup:
            // Only a camera under a department can be added this way; one already inside a custom
            // group or scene is ignored.
            if (trees_.DescribeSelected(camera) && camera.type == KvNodeType::kDepartmentCamera)
                AddCameraToGroup(camera, false);
            return true;
        case kFindListAddToGroup:
            // The camera comes from the selected search row here, not from the tree's selection,
            // which may be a different item.
            if (search_.SelectedRowCamera(camera)) AddCameraToGroup(camera, true);
            return true;
        default:
            return false;
    }
}
