// The custom-group and scene commands of the device panel: each change goes to the platform
// first, is written to the operator log, and reaches the tree only once it was accepted.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "DeviceTree/Choosers/DlgCustomGroupFloat.h"
#include "DeviceTree/Choosers/DlgDeviceGroupFloat.h"
#include "DeviceTree/Dialogs/DlgNameAdd.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"
#include "plugins/Lumet/Panel/PanelCommands.h"

namespace {

// The kUpload values are the operation code, the first argument of every Upload call here. The
// call's answer tells whether the change was accepted.
constexpr int kUploadAdd = 2;
constexpr int kUploadDelete = 3;
constexpr int kUploadDeleteAll = 4;
constexpr int kUploadChange = 5;
// Tells GetSpaceNum which kind of id to hand out, one for a custom group or one for a scene.
constexpr int kGroupIds = 1;
constexpr int kSceneIds = 2;
// Twenty characters and the terminator.
constexpr int kIdBuffer = 21;

// The size is deduced from the array, so a plain pointer does not compile here. Longer text is cut
// and the result is always terminated: a field of 21 bytes keeps the first 20.
template <size_t N>
void Copy(char (&to)[N], const std::string& from) {
    std::snprintf(to, N, "%s", from.c_str());
}

// The attribute lets the compiler check the arguments against the format. The text is cut at 511
// bytes, so this suits log lines and not text of any length.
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

// Without the platform interface the entry is dropped silently. The description is the same for
// both outcomes; only the note tells success from failure.
void CDlgDeviceGroup::WriteOperationLog(const std::string& text, bool ok) {
    if (m_pBusiness == nullptr) return;
    CLocalLogInfo entry;
    entry.nType = 1;
    entry.nLogType = 0;
    entry.szDesc = text;
    entry.szNote = ok ? "成功" : "失败";
    m_pBusiness->WriteLocalLog(entry);
}

// The first match wins, in the order talkback, recording, playing. The platform's status is used
// only when no pane runs the camera, so a camera being recorded shows as recording whatever its
// status says.
int CDlgDeviceGroup::CameraItemState(const KvDOMAIN::Camera& camera, bool withTalkback) {
    if (withTalkback && m_pBusiness != nullptr) {
        // As large as the DeviceID it is compared with, so a full-length id fits.
        char talking[sizeof KvDOMAIN::Camera::DeviceID] = {};
        if (m_pBusiness->IsStartTalkBack(talking, sizeof talking) &&
            std::strcmp(talking, camera.DeviceID) == 0)
            return KvLiveState::kTalkback;
    }
    if (m_pVideoView != nullptr) {
        bool running = false, recording = false;
        m_pVideoView->GetVideoWndFlags(camera.DeviceID, &running, &recording);
        if (recording) return KvLiveState::kRecording;
        if (running) return KvLiveState::kPlaying;
    }
    return camera.Status == 1 ? KvLiveState::kIdle : KvLiveState::kOffline;
}

// A new name for a child of parent: the dialog again after a clash, until the operator gives a
// free name or cancels.
bool CDlgDeviceGroup::AskName(bool scenes, const std::string& parentId, const char* caption,
                              const std::string& initial, std::string& name) {
    // Each round builds a new dialog that starts from the initial name again, not from the one
    // just refused.
    for (;;) {
        std::unique_ptr<CDlgNameAdd> dialog;
        if (scenes)
            dialog = std::make_unique<CDlgSceneAdd>(this);
        else
            dialog = std::make_unique<CDlgCustomGroupAdd>(this);
        dialog->SetSkinModule(m_hSkin);
        dialog->title = caption;
        dialog->name = initial;
        if (dialog->DoModal() != IDOK) return false;
        name = dialog->GetName();
        // A rename that keeps the name must pass here, because the node's own name is among its
        // siblings' and would be reported as a clash. OnRename then sees that nothing changed and
        // sends nothing.
        if (!initial.empty() && name == initial) return true;
        // Names need to be unique only among the children of one parent; the same name may stand
        // under another.
        if (!Contains(m_groups->ChildNames(scenes, parentId), name)) return true;
        ShowMessage(2, "提示", scenes ? "场景名已存在,请重新输入！" : "组名已存在,请重新输入！");
    }
}

// Accepts only the root or another custom group as the parent. A cancelled name dialog or a failed
// id request ends the command before anything is sent, and so without a log entry.
void CDlgDeviceGroup::OnAddCustomGroup() {
    KvItemInfo parent;
    if (m_pBusiness == nullptr || !DescribeItem(m_tree.GetSelectedItem(), parent)) return;
    if (parent.type != KvNodeType::kCustomGroupRoot && parent.type != KvNodeType::kCustomGroup)
        return;
    std::string name;
    if (!AskName(false, parent.id, "添加自定义组", "", name)) return;
    char id[kIdBuffer] = {};
    // The new id comes from the platform and is needed before the record can be filled. Here 0
    // alone means success, unlike the uploads below, which accept any answer from 0 up.
    if (m_pBusiness->GetSpaceNum(kGroupIds, id, sizeof id) != 0) return;
    KvDOMAIN::CustomGroup record;
    Copy(record.GroupId, id);
    Copy(record.Name, name);
    // The root's id is known only to the tree, so a top-level group is sent with an empty
    // ParentID. The name check and AddGroup still use parent.id to find the place in the tree.
    Copy(record.ParentID, parent.type == KvNodeType::kCustomGroupRoot ? "" : parent.id);
    std::vector<KvDOMAIN::CustomGroup> records{record};
    const bool ok = m_pBusiness->UploadCustomGroup(kUploadAdd, records) >= 0;
    WriteOperationLog(Format("添加自定义组: %s 操作", name.c_str()), ok);
    if (!ok) return;
    m_groups->AddGroup(false, parent.id, id, name);
    m_tree.ExpandItem(m_tree.GetSelectedItem());
}

// The callers make sure that m_pBusiness and m_pVideoView are set. By now the platform has
// accepted the members; a camera it can no longer describe just gets no item.
void CDlgDeviceGroup::AddGroupMembers(const std::string& groupId,
                                      const std::vector<std::string>& cameraIds) {
    for (const std::string& cameraId : cameraIds) {
        KvDOMAIN::Camera camera;
        if (!m_pBusiness->GetCamera(cameraId.c_str(), camera)) continue;
        const int state = CameraItemState(camera, true);
        const HTREEITEM item = m_groups->AddMember(false, groupId, cameraId, camera.Name,
                                                   camera.Status == 1, state, 0);
        // A camera that is already playing or recording has its new item entered in the registry
        // of opened videos. OnDeleteMember and ForgetItemsBelow take that entry out again.
        if (item != 0 && (state == KvLiveState::kPlaying || state == KvLiveState::kRecording))
            m_pVideoView->OpenedVideos().AddOpenedVideoWnd(cameraId.c_str(), static_cast<int>(item));
    }
}

void CDlgDeviceGroup::OnAddGroupCameras() {
    const HTREEITEM item = m_tree.GetSelectedItem();
    KvItemInfo group;
    if (m_pBusiness == nullptr || !DescribeItem(item, group) ||
        group.type != KvNodeType::kCustomGroup)
        return;
    // Read before the dialog opens: it gives the chooser its preset cameras and later filters out
    // those that need no upload.
    const std::vector<std::string> present = m_groups->MemberIds(false, group.id);
    DlgDeviceGroupFloat chooser(this);
    chooser.SetSkinModule(m_hSkin);
    chooser.SetBusiness(m_pBusiness);
    chooser.presetIds = present;
    if (chooser.DoModal() != IDOK) return;
    std::vector<KvDOMAIN::Group_Camera> records;
    std::vector<std::string> added;
    // Drops cameras already in the group, chosen twice or unknown to the platform. With A present
    // and A, B, B, C chosen, C being unknown, only B is sent. The added list keeps the ids for the
    // tree step.
    for (const std::string& cameraId : chooser.chosenIds) {
        KvDOMAIN::Camera camera;
        if (Contains(present, cameraId) || Contains(added, cameraId) ||
            !m_pBusiness->GetCamera(cameraId.c_str(), camera))
            continue;
        KvDOMAIN::Group_Camera record;
        Copy(record.CameraId, cameraId);
        Copy(record.ParentID, group.id);
        records.push_back(record);
        added.push_back(cameraId);
    }
    // Sent even when nothing new was chosen, as the platform expects.
    const bool ok = m_pBusiness->UploadCustomGroupCamera(kUploadAdd, records) >= 0;
    WriteOperationLog(Format("添加摄像机到自定义组 %s 操作", group.id.c_str()), ok);
    if (!ok) return;
    // AddGroupMembers uses the video view unchecked, hence the test here.
    if (m_pVideoView != nullptr) AddGroupMembers(group.id, added);
    m_tree.ExpandItem(item);
}

// Nothing is sent until the operator confirms. One record goes out, for the group itself; items
// below it are dealt with only after acceptance.
void CDlgDeviceGroup::OnDeleteCustomGroup() {
    KvItemInfo group;
    if (m_pBusiness == nullptr || !DescribeItem(m_tree.GetSelectedItem(), group) ||
        group.type != KvNodeType::kCustomGroup)
        return;
    if (ShowMessage(1, "提示", "确定要删除该自定义组吗？") != IDOK) return;
    // A group the cache lost is still named by its node, so the platform learns which.
    KvDOMAIN::CustomGroup record;
    if (!m_pBusiness->GetCustomGroup(group.id.c_str(), record)) {
        Copy(record.GroupId, group.id);
        Copy(record.Name, group.name);
    }
    std::vector<KvDOMAIN::CustomGroup> records{record};
    const bool ok = m_pBusiness->UploadCustomGroup(kUploadDelete, records) >= 0;
    WriteOperationLog(Format("删除自定义组: %s 操作", record.Name), ok);
    if (!ok) return;
    // Has to come before RemoveGroup: it finds the cameras through the group's child items, which
    // are gone afterwards.
    ForgetItemsBelow(m_tree.GetSelectedItem());
    m_groups->RemoveGroup(false, group.id);
}

// The registry's records keep no item that the tree is about to delete.
void CDlgDeviceGroup::ForgetItemsBelow(HTREEITEM item) {
    if (m_pVideoView == nullptr || item == 0) return;
    for (HTREEITEM child = m_tree.GetChildItem(item); child != 0;
         child = m_tree.GetNextSiblingItem(child)) {
        // Cameras are the leaves of the walk. Any other child, even one that cannot be described,
        // is searched further down, so cameras in nested groups are reached too.
        KvItemInfo node;
        if (DescribeItem(child, node) && node.type >= KvNodeType::kDepartmentCamera)
            m_pVideoView->OpenedVideos().RemoveOpenedVideoWnd(node.id.c_str(),
                                                               static_cast<int>(child));
        else
            ForgetItemsBelow(child);
    }
}

// Removes the camera from its group or scene only. The group is taken from the parent item, as the
// camera's node alone does not say which kind of list it stands in.
void CDlgDeviceGroup::OnDeleteMember(bool scenes) {
    const HTREEITEM item = m_tree.GetSelectedItem();
    KvItemInfo camera;
    KvItemInfo group;
    if (m_pBusiness == nullptr || !DescribeItem(item, camera) ||
        !DescribeItem(m_tree.GetParentItem(item), group))
        return;
    // Also keeps a camera under a department from being removed this way.
    if (group.type != (scenes ? KvNodeType::kScene : KvNodeType::kCustomGroup)) return;
    if (ShowMessage(1, "提示", "确定要删除该监控点吗？") != IDOK) return;
    bool ok = false;
    std::string text;
    // The two record types name the group differently: SceneId for a scene, ParentID for a custom
    // group.
    if (scenes) {
        text = Format("删除场景 %s 下的摄像机: %s 操作", group.id.c_str(), camera.id.c_str());
        KvDOMAIN::Scene_Camera record;
        Copy(record.SceneId, group.id);
        Copy(record.CameraId, camera.id);
        std::vector<KvDOMAIN::Scene_Camera> records{record};
        ok = m_pBusiness->UploadSceneCamera(kUploadDelete, records) >= 0;
    } else {
        text = Format("删除自定义组 %s 下的摄像机: %s 操作", group.name.c_str(), camera.name.c_str());
        KvDOMAIN::Group_Camera record;
        Copy(record.CameraId, camera.id);
        Copy(record.ParentID, group.id);
        std::vector<KvDOMAIN::Group_Camera> records{record};
        ok = m_pBusiness->UploadCustomGroupCamera(kUploadDelete, records) >= 0;
    }
    WriteOperationLog(text, ok);
    if (!ok) return;
    // The item goes along with the camera id because the same camera can have items elsewhere in
    // the tree. This must precede RemoveMember, while the item still exists.
    if (m_pVideoView != nullptr)
        m_pVideoView->OpenedVideos().RemoveOpenedVideoWnd(camera.id.c_str(),
                                                           static_cast<int>(item));
    m_groups->RemoveMember(scenes, group.id, camera.id);
}

void CDlgDeviceGroup::OnRename(bool scenes) {
    const HTREEITEM item = m_tree.GetSelectedItem();
    KvItemInfo group;
    if (m_pBusiness == nullptr || !DescribeItem(item, group) ||
        group.type != (scenes ? KvNodeType::kScene : KvNodeType::kCustomGroup))
        return;
    std::string name;
    // The clash check looks at the siblings, so it takes the parent's id and not the group's own.
    // Cancelling and keeping the old name both end here, with no upload and no log entry.
    if (!AskName(scenes, group.parentId, scenes ? "修改场景名称" : "修改自定义组", group.name,
                 name) ||
        name == group.name)
        return;
    bool ok = false;
    std::string old;
    if (scenes) {
        KvDOMAIN::Scene record;
        // The whole record is sent back with only the name changed, so it has to be read first.
        // Deleting can make do with the node's id and name, but a rename built that way would send
        // the other fields unset.
        if (!m_pBusiness->GetScene(group.id.c_str(), record)) {
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "获取场景 %s 信息失败~", group.id.c_str());
            return;
        }
        // Kept before the field is overwritten, since the log line names both the old and the new
        // name.
        old = record.RemarkName;
        Copy(record.RemarkName, name);
        std::vector<KvDOMAIN::Scene> records{record};
        ok = m_pBusiness->UploadScene(kUploadChange, records) >= 0;
        WriteOperationLog(Format("修改场景名: %s 为 %s 操作", old.c_str(), name.c_str()), ok);
    } else {
        KvDOMAIN::CustomGroup record;
        if (!m_pBusiness->GetCustomGroup(group.id.c_str(), record)) {
            m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "获取自定义组 %s 信息失败~", group.id.c_str());
            return;
        }
        old = record.Name;
        Copy(record.Name, name);
        std::vector<KvDOMAIN::CustomGroup> records{record};
        ok = m_pBusiness->UploadCustomGroup(kUploadChange, records) >= 0;
        WriteOperationLog(Format("修改自定义组名: %s 为 %s 操作", old.c_str(), name.c_str()), ok);
    }
    if (ok) m_groups->RenameGroup(scenes, group.id, name);
}

// The operation code alone carries the request and the list stays empty. Unlike the other commands
// here, a refusal is also shown to the operator.
void CDlgDeviceGroup::OnDeleteAll(bool scenes) {
    if (m_pBusiness == nullptr) return;
    if (ShowMessage(1, "提示", scenes ? "确定要删除所有场景吗？" : "确定要删除所有自定义组吗？") !=
        IDOK)
        return;
    bool ok = false;
    if (scenes) {
        std::vector<KvDOMAIN::Scene> none;
        ok = m_pBusiness->UploadScene(kUploadDeleteAll, none) >= 0;
        WriteOperationLog("删除所有场景", ok);
    } else {
        std::vector<KvDOMAIN::CustomGroup> none;
        ok = m_pBusiness->UploadCustomGroup(kUploadDeleteAll, none) >= 0;
        WriteOperationLog("删除所有自定义组", ok);
    }
    if (!ok) {
        ShowMessage(2, "提示", scenes ? "删除所有场景失败~" : "删除所有自定义组失败~");
        return;
    }
    // The root item stays in hand while everything below it is searched; RemoveAll may only follow
    // once the registry has let go of those items.
    ForgetItemsBelow(scenes ? m_hSceneRoot : m_hGroupRoot);
    m_groups->RemoveAll(scenes);
}

// Works in two uploads, first the scene and then its cameras. If the second is refused, the
// accepted scene keeps its node, without camera items.
void CDlgDeviceGroup::OnAddScene() {
    if (m_pBusiness == nullptr || m_pVideoView == nullptr) return;
    std::string name;
    if (!AskName(true, CGroupTreeBuilder::kRootId, "添加场景", "", name)) return;
    char id[kIdBuffer] = {};
    if (m_pBusiness->GetSpaceNum(kSceneIds, id, sizeof id) != 0) return;
    int mode = 0;
    int count = 0;
    // The mode is stored with the scene, and the count is the number of panes searched for cameras
    // below.
    m_pVideoView->GetLayoutMode(&mode, &count);
    KvDOMAIN::Scene scene;
    Copy(scene.SceneId, id);
    scene.ViewMode = mode;
    Copy(scene.RemarkName, name);
    std::vector<KvDOMAIN::Scene> scenes{scene};
    const bool ok = m_pBusiness->UploadScene(kUploadAdd, scenes) >= 0;
    WriteOperationLog(Format("添加场景 %s 操作", name.c_str()), ok);
    if (!ok) return;
    const HTREEITEM sceneItem = m_groups->AddGroup(true, CGroupTreeBuilder::kRootId, id, name);
    // What the panes show now: a pane whose play started belongs to the scene.
    std::vector<KvDOMAIN::Scene_Camera> members;
    // The pane number is kept as ViewIndex, so gaps survive: with only panes 1 and 3 open, the
    // members carry 1 and 3. A pane that is closed, or whose camera the platform does not know, is
    // left out.
    for (int pane = 1; pane <= count; ++pane) {
        CLiveVideoWnd* wnd = m_pVideoView->GetVideoWnd(pane);
        KvDOMAIN::Camera camera;
        if (wnd == nullptr || !wnd->IsOpened() || !m_pBusiness->GetCamera(wnd->CameraId(), camera))
            continue;
        KvDOMAIN::Scene_Camera member;
        Copy(member.SceneId, id);
        Copy(member.CameraId, camera.DeviceID);
        member.ViewIndex = pane;
        members.push_back(member);
    }
    // Sent also when no pane was open; the list is then empty.
    const bool sent = m_pBusiness->UploadSceneCamera(kUploadAdd, members) >= 0;
    WriteOperationLog("添加场景摄像机操作", sent);
    if (!sent) return;
    for (const KvDOMAIN::Scene_Camera& member : members) {
        KvDOMAIN::Camera camera;
        if (!m_pBusiness->GetCamera(member.CameraId, camera)) continue;
        // Only a camera whose video runs gets an item; one still opening is only sent.
        const int state = CameraItemState(camera, true);
        if (state != KvLiveState::kTalkback && state != KvLiveState::kRecording &&
            state != KvLiveState::kPlaying)
            continue;
        const HTREEITEM item = m_groups->AddMember(true, id, member.CameraId, camera.Name,
                                                   camera.Status == 1, state, member.ViewIndex);
        if (item != 0)
            m_pVideoView->OpenedVideos().AddOpenedVideoWnd(member.CameraId, static_cast<int>(item));
    }
    m_tree.ExpandItem(sceneItem);
}

void CDlgDeviceGroup::OnDeleteScene() {
    KvItemInfo scene;
    if (m_pBusiness == nullptr || !DescribeItem(m_tree.GetSelectedItem(), scene) ||
        scene.type != KvNodeType::kScene)
        return;
    if (ShowMessage(1, "提示", "确定要删除该场景吗？") != IDOK) return;
    KvDOMAIN::Scene record;
    // As with a custom group, a record that cannot be read is replaced by one holding the node's
    // id and name.
    if (!m_pBusiness->GetScene(scene.id.c_str(), record)) {
        Copy(record.SceneId, scene.id);
        Copy(record.RemarkName, scene.name);
    }
    std::vector<KvDOMAIN::Scene> records{record};
    const bool ok = m_pBusiness->UploadScene(kUploadDelete, records) >= 0;
    WriteOperationLog(Format("删除场景: %s 操作", record.RemarkName), ok);
    if (!ok) return;
    // The registry is cleared while the scene's child items can still be walked.
    ForgetItemsBelow(m_tree.GetSelectedItem());
    m_groups->RemoveGroup(true, scene.id);
}

// From the tree (a camera under a department) or from a search row.
void CDlgDeviceGroup::AddCameraToGroup(const KvItemInfo& camera, bool fromList) {
    if (m_pBusiness == nullptr) return;
    CDlgCustomGroupFloat chooser(this);
    chooser.SetSkinModule(m_hSkin);
    chooser.SetBusiness(m_pBusiness);
    // The chosen group must also have a node in this tree, or the new member would have no place
    // to go.
    if (chooser.DoModal() != IDOK || chooser.chosenGroupId.empty() ||
        !m_groups->HasGroup(false, chooser.chosenGroupId))
        return;
    const std::string groupId = chooser.chosenGroupId;
    const HTREEITEM groupItem = m_groups->ItemOf(false, groupId);
    // Expands the group and every ancestor up to the top, since an expanded group stays hidden
    // under a collapsed parent.
    const auto reveal = [this, groupItem] {
        for (HTREEITEM at = groupItem; at != 0; at = m_tree.GetParentItem(at)) m_tree.ExpandItem(at);
    };
    // A camera that is already a member is not sent again. From the tree the group is still opened
    // to show it; from a search row nothing happens.
    if (Contains(m_groups->MemberIds(false, groupId), camera.id)) {
        if (!fromList) reveal();
        return;
    }
    KvDOMAIN::Camera record;
    if (!m_pBusiness->GetCamera(camera.id.c_str(), record)) return;
    KvDOMAIN::Group_Camera member;
    Copy(member.CameraId, camera.id);
    Copy(member.ParentID, groupId);
    std::vector<KvDOMAIN::Group_Camera> members{member};
    const long result = m_pBusiness->UploadCustomGroupCamera(kUploadAdd, members);
    // The tree command writes no log and takes any answer but 0 as a refusal.
    if (fromList) WriteOperationLog(Format("添加摄像机到自定义组 %s 操作", groupId.c_str()), result >= 0);
    // An answer of 1, for example, lets the search row's command go on to the tree but ends the
    // tree's own command here.
    if (fromList ? result < 0 : result != 0) return;
    if (m_pVideoView != nullptr) AddGroupMembers(groupId, {camera.id});
    reveal();
}

// The result says whether the id belongs to this area, not whether the command succeeded: a
// cancelled dialog still returns true. False lets OnCommand pass the id on to the base class.
bool CDlgDeviceGroup::OnGroupCommand(UINT id) {
    using namespace lumet::PanelCommand;
    KvItemInfo camera;
    switch (id) {
        case kAddGroup: OnAddCustomGroup(); return true;
        case kAddGroupCameras: OnAddGroupCameras(); return true;
        case kDeleteGroup: OnDeleteCustomGroup(); return true;
        case kDeleteGroupCamera: OnDeleteMember(false); return true;
        case kRenameGroup: OnRename(false); return true;
        case kDeleteAllGroups: OnDeleteAll(false); return true;
        case kAddScene: OnAddScene(); return true;
        case kDeleteAllScenes: OnDeleteAll(true); return true;
        case kDeleteScene: OnDeleteScene(); return true;
        case kDeleteSceneCamera: OnDeleteMember(true); return true;
        case kRenameScene: OnRename(true); return true;
        // Only a camera under a department is taken; group and scene cameras have types of their
        // own and are ignored.
        case kAddCameraToGroup:
            if (DescribeItem(m_tree.GetSelectedItem(), camera) &&
                camera.type == KvNodeType::kDepartmentCamera)
                AddCameraToGroup(camera, false);
            return true;
        case kFindListAddToGroup:
            // The row is turned into a camera first, so a row that yields none does nothing.
            if (FindRowCamera(m_findList.GetSelectionMark(), camera)) AddCameraToGroup(camera, true);
            return true;
        default:
            return false;
    }
}
