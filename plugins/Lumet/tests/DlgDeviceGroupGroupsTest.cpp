// The device panel's custom-group and scene commands against the business double: what each
// sends to the platform and writes to the operator log, the name dialog reopened after a
// clash, the tree following only an accepted change, in the byte order of the names.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "DeviceTree/Choosers/DlgCustomGroupFloat.h"
#include "DeviceTree/Dialogs/DlgNameAdd.h"
#include "DeviceTree/Tree/DepartmentTreeBuilder.h"
#include "DeviceTree/Tree/GroupTreeBuilder.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "plugins/Lumet/DlgLiveVideo.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"
#include "plugins/Lumet/Panel/DlgDeviceGroup.h"
#include "plugins/Lumet/Panel/PanelCommands.h"

namespace dlg_device_group_groups_test {

using namespace lumet::PanelCommand;

// Runs the panel inside the whole live page. A test queues its answers in names_ or chosenGroup_,
// issues a command through Do, and then compares what reached business_, what was logged and what
// the tree shows. The dialogs opened on the way are answered by the handler set in SetUp.
class DlgDeviceGroupGroupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        KvDOMAIN::Department d;
        std::strcpy(d.DeviceID, "d1");
        d.Name = "总部";
        business_.Departments["d1"] = d;
        // Both cameras are online and belong to the one department; c01 is also put into group g1
        // below, so c02 is the one left to join a group.
        for (const auto& [id, name] : {std::pair{"c01", "东门入口"}, std::pair{"c02", "Beta"}}) {
            KvDOMAIN::Camera c;
            std::strcpy(c.DeviceID, id);
            std::strcpy(c.ParentGroupID, "d1");
            c.Name = name;
            c.Status = 1;
            business_.Cameras[id] = c;
        }
        for (const auto& [id, name] : {std::pair{"g1", "Bravo"}, std::pair{"g2", "Delta"}}) {
            KvDOMAIN::CustomGroup group;
            std::strcpy(group.GroupId, id);
            std::strcpy(group.Name, name);
            business_.CustomGroups.push_back(group);
        }
        KvDOMAIN::Group_Camera member;
        std::strcpy(member.ParentID, "g1");
        std::strcpy(member.CameraId, "c01");
        business_.GroupCameras.push_back(member);
        KvDOMAIN::Scene scene;
        std::strcpy(scene.SceneId, "sc1");
        std::strcpy(scene.RemarkName, "巡逻");
        scene.ViewMode = 2;
        business_.Scenes.push_back(scene);
        // Stream handle 7 is what every start of a play returns here; a test that calls
        // ApplyPlayStatus(7, 0) speaks of that stream.
        business_.SetResult("StartRealPlay", 7);
        // Answers by the kind of dialog. Kinds not listed are cancelled, so an unexpected dialog
        // changes nothing.
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) {
                messages_.push_back(box->GetMessageText());
                return IDOK;
            }
            if (auto* name = dynamic_cast<CDlgNameAdd*>(&dialog)) {
                // The caption is kept before the queue is looked at, so captions_ counts every
                // opening of the name dialog, the cancelled ones too.
                captions_.push_back(name->title);
                // An empty queue cancels. Without this a command that asks again after a clash
                // would never come to an end.
                if (names_.empty()) return IDCANCEL;
                name->name = names_.front();
                names_.pop_front();
                return IDOK;
            }
            if (auto* chooser = dynamic_cast<CDlgCustomGroupFloat*>(&dialog)) {
                chooser->chosenGroupId = chosenGroup_;
                return IDOK;
            }
            return IDCANCEL;
        });
        // The business data above is filled in before the page exists, since the trees are loaded
        // from it once the page is shown.
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 1000, 700)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgLiveVideo>();
        page_->SetBusiness(&business_);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, 1000, 700);
        page_->ShowPage(true);
        // The loading runs beside the test, so the test waits until the tree is in and no work is
        // left; Flush then delivers what was queued meanwhile.
        ASSERT_TRUE(uitest::WaitFor([&] { return Panel().IsTreeLoaded() && Panel().IsIdle(); }));
        Flush();
    }
    // The page goes before the host window that is its parent, and both before the style sheet and
    // the skin module they draw with. The handler captures this fixture and goes first.
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // Several rounds, because handling one event may post another that a single round could leave
    // behind.
    static void Flush() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    CDlgDeviceGroup& Panel() { return *page_->DevicePanel(); }
    CCustomTreeCtrl& Tree() { return Panel().Tree(); }
    CGroupTreeBuilder& Groups() { return *Panel().Groups(); }
    // The commands act on the selected item, so the selection comes first. SendMessage returns
    // when the command is done, including the dialogs, which the handler answers at once.
    void Do(HTREEITEM selected, UINT command) {
        Tree().SelectItem(selected);
        Panel().SendMessage(WM_COMMAND, command, 0);
        Flush();
    }
    // The direct children in the order the tree holds them, which is what the sorting tests
    // compare.
    std::vector<std::string> Children(HTREEITEM parent) {
        std::vector<std::string> texts;
        for (HTREEITEM i = Tree().GetChildItem(parent); i != 0; i = Tree().GetNextSiblingItem(i))
            texts.push_back(Tree().GetItemText(i));
        return texts;
    }
    // Joins description and note with a slash, so "添加自定义组: Charlie 操作/成功" is one entry whose note
    // is 成功.
    std::vector<std::string> Logs() {
        std::vector<std::string> logs;
        for (const CLocalLogInfo& entry : business_.LocalLogs)
            logs.push_back(entry.szDesc + "/" + entry.szNote);
        return logs;
    }
    template <typename Record>
    std::vector<Record> Sent(const char* operation, int code) {
        // The first argument of an upload is its operation code and the second its records. The
        // first call with the code wins; a later one with the same code is not looked at.
        for (const FakeCall& call : business_.CallsOf(operation))
            if (call.Arg<int>(0) == code) return call.Arg<std::vector<Record>>(1);
        // Marks the test as failed but goes on with an empty list, which lets an upload that was
        // never sent be told from one sent with no records. Callers check the size or use at(0),
        // which throws on an empty list.
        ADD_FAILURE() << operation << " " << code << " not sent";
        return {};
    }

    // Declared before page_ and so destroyed after it: the page holds a pointer to this object.
    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgLiveVideo> page_;
    std::vector<std::string> messages_;
    std::vector<std::string> captions_;
    // Answers for the name dialog, one taken from the front at each opening.
    std::deque<std::string> names_;
    std::string chosenGroup_;
};

TEST_F(DlgDeviceGroupGroupsTest, AddingAGroupSendsItLogsItAndPlacesItByName) {
    const HTREEITEM root = Panel().GroupRootItem();
    // Delta is refused and the dialog opens again for Charlie, hence two captions, one message and
    // a single upload.
    names_ = {"Delta", "Charlie"};  // the first clashes with a sibling
    Do(root, kAddGroup);
    EXPECT_EQ(captions_, (std::vector<std::string>{"添加自定义组", "添加自定义组"}));
    EXPECT_EQ(messages_, std::vector<std::string>{"组名已存在,请重新输入！"});
    const auto sent = Sent<KvDOMAIN::CustomGroup>("UploadCustomGroup", 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_STREQ(sent[0].Name, "Charlie");
    // A group added at the folder has no parent id; its own id, 20 characters long, is already in
    // the record that is sent.
    EXPECT_STREQ(sent[0].ParentID, "");
    EXPECT_EQ(std::strlen(sent[0].GroupId), 20u);
    EXPECT_EQ(Logs(), std::vector<std::string>{"添加自定义组: Charlie 操作/成功"});
    EXPECT_EQ(Children(root), (std::vector<std::string>{"Bravo", "Charlie", "Delta"}));
    // The same name under another parent is taken.
    names_ = {"Delta"};
    // The flag of ItemOf picks the tree part: false for custom groups, true for scenes.
    Do(Groups().ItemOf(false, "g1"), kAddGroup);
    const std::vector<std::string> underBravo = Children(Groups().ItemOf(false, "g1"));
    EXPECT_EQ(underBravo.front(), "Delta");  // child groups first, the camera after them
    EXPECT_EQ(underBravo.back(), "东门入口");
}

TEST_F(DlgDeviceGroupGroupsTest, ARefusedUploadLeavesTheTreeAndLogsTheFailure) {
    // A negative result stands for a refusal by the platform. The name is fresh, so the upload is
    // what fails and not the check for a clash.
    business_.SetResult("UploadCustomGroup", -3);
    names_ = {"Echo"};
    Do(Panel().GroupRootItem(), kAddGroup);
    EXPECT_EQ(Children(Panel().GroupRootItem()), (std::vector<std::string>{"Bravo", "Delta"}));
    EXPECT_EQ(Logs(), std::vector<std::string>{"添加自定义组: Echo 操作/失败"});
    Do(Panel().GroupRootItem(), kDeleteAllGroups);
    // The handler's OK confirms the question, so the command goes as far as the upload and then
    // reports its failure.
    EXPECT_EQ(messages_, (std::vector<std::string>{"确定要删除所有自定义组吗？", "删除所有自定义组失败~"}));
    EXPECT_EQ(Children(Panel().GroupRootItem()), (std::vector<std::string>{"Bravo", "Delta"}));
    business_.SetResult("UploadCustomGroup", 0);
    Do(Panel().GroupRootItem(), kDeleteAllGroups);
    // Deleting all groups sends code 4 with an empty list. Sent fails the test if no such call was
    // made, so the emptiness is not mistaken for silence.
    EXPECT_TRUE(Sent<KvDOMAIN::CustomGroup>("UploadCustomGroup", 4).empty());
    EXPECT_TRUE(Children(Panel().GroupRootItem()).empty());
    EXPECT_EQ(Logs().back(), "删除所有自定义组/成功");
}

TEST_F(DlgDeviceGroupGroupsTest, DeletingAndRenamingAGroupSendTheirCodes) {
    names_ = {"Bravo"};  // the old name: nothing is sent
    Do(Groups().ItemOf(false, "g1"), kRenameGroup);
    EXPECT_EQ(business_.CallCount("UploadCustomGroup"), 0);
    names_ = {"Alpha"};
    Do(Groups().ItemOf(false, "g1"), kRenameGroup);
    // A rename goes out as code 5 with the new name in the record; the old one appears in the log
    // entry alone.
    EXPECT_STREQ(Sent<KvDOMAIN::CustomGroup>("UploadCustomGroup", 5).at(0).Name, "Alpha");
    EXPECT_EQ(Logs().back(), "修改自定义组名: Bravo 为 Alpha 操作/成功");
    EXPECT_EQ(Tree().GetItemText(Groups().ItemOf(false, "g1")), "Alpha");
    // A group the cache no longer holds is named by its node.
    business_.CustomGroups.erase(business_.CustomGroups.begin() + 1);
    Do(Groups().ItemOf(false, "g2"), kDeleteGroup);
    const auto sent = Sent<KvDOMAIN::CustomGroup>("UploadCustomGroup", 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_STREQ(sent[0].GroupId, "g2");
    // Delta was erased from the cache just before, so the name in this entry can come only from
    // the tree node.
    EXPECT_EQ(Logs().back(), "删除自定义组: Delta 操作/成功");
    EXPECT_EQ(Groups().ItemOf(false, "g2"), 0);
    EXPECT_EQ(Children(Panel().GroupRootItem()), std::vector<std::string>{"Alpha"});
}

TEST_F(DlgDeviceGroupGroupsTest, RenamingAndDeletingASceneSendTheirCodes) {
    const HTREEITEM scene = Groups().ItemOf(true, "sc1");
    ASSERT_NE(scene, 0);
    // Renaming a scene uses the same name dialog, told apart by its caption.
    names_ = {"早班"};
    Do(scene, kRenameScene);
    EXPECT_EQ(captions_, std::vector<std::string>{"修改场景名称"});
    EXPECT_STREQ(Sent<KvDOMAIN::Scene>("UploadScene", 5).at(0).RemarkName, "早班");
    EXPECT_EQ(Logs().back(), "修改场景名: 巡逻 为 早班 操作/成功");
    EXPECT_EQ(Tree().GetItemText(scene), "早班");
    // A scene the cache no longer holds is not renamed, and is deleted by its node's name.
    business_.Scenes.clear();
    // Remembered so that the next rename can be shown to write no entry at all, neither a success
    // nor a failure.
    const size_t logs = business_.LocalLogs.size();
    // A usable answer is queued, so that the rename stops for want of the scene's record and not
    // because the dialog was cancelled.
    names_ = {"晚班"};
    Do(scene, kRenameScene);
    // Still the one call of the first rename.
    EXPECT_EQ(business_.CallCount("UploadScene"), 1);
    EXPECT_EQ(business_.LocalLogs.size(), logs);
    EXPECT_EQ(Tree().GetItemText(scene), "早班");
    Do(scene, kDeleteScene);
    const auto sent = Sent<KvDOMAIN::Scene>("UploadScene", 3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_STREQ(sent[0].SceneId, "sc1");
    // The node took the name 早班 in the first rename, so that is the name logged here and not the
    // stored 巡逻.
    EXPECT_EQ(Logs().back(), "删除场景: 早班 操作/成功");
    EXPECT_EQ(Groups().ItemOf(true, "sc1"), 0);
}

TEST_F(DlgDeviceGroupGroupsTest, ACameraJoinsAndLeavesAGroup) {
    HTREEITEM c02 = 0;
    // Finds the camera's item in the department tree, which is where the add command is given. It
    // stays 0 if the camera has no item.
    Panel().Departments()->VisitCamera("c02", [&](CKvCameraNode&, HTREEITEM at) { c02 = at; });
    chosenGroup_ = "g1";
    // The group comes from the chooser dialog, which the handler answers with chosenGroup_.
    Do(c02, kAddCameraToGroup);
    const auto sent = Sent<KvDOMAIN::Group_Camera>("UploadCustomGroupCamera", 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_STREQ(sent[0].CameraId, "c02");
    EXPECT_STREQ(sent[0].ParentID, "g1");
    EXPECT_TRUE(Logs().empty());  // the tree's command writes no log
    // Beta stands first because its ASCII bytes are below the lead bytes of the Chinese name.
    EXPECT_EQ(Children(Groups().ItemOf(false, "g1")), (std::vector<std::string>{"Beta", "东门入口"}));
    // With a camera id as third argument ItemOf gives the camera's item inside that group, not the
    // one in its department.
    Do(Groups().ItemOf(false, "g1", "c02"), kDeleteGroupCamera);
    EXPECT_EQ(Sent<KvDOMAIN::Group_Camera>("UploadCustomGroupCamera", 3).at(0).CameraId,
              std::string("c02"));
    // Unlike joining, leaving by the menu is logged, with the group and the camera both named.
    EXPECT_EQ(Logs().back(), "删除自定义组 Bravo 下的摄像机: Beta 操作/成功");
    EXPECT_EQ(Children(Groups().ItemOf(false, "g1")), std::vector<std::string>{"东门入口"});
}

TEST_F(DlgDeviceGroupGroupsTest, ASceneKeepsTheLayoutAndThePanesThatPlay) {
    CDlgVideoView& grid = *page_->VideoView();
    // Four panes, of which pane 2 alone gets a camera; reporting the stream as running makes it
    // count as playing. The new scene should thus hold one member, c01 at index 2.
    grid.SetLayoutMode(2, false);
    Panel().PlayCameraById("c01", 2);
    grid.ApplyPlayStatus(7, 0);
    Flush();
    // Drops what playing the camera may have logged, so that the comparison below sees the scene's
    // entries only.
    business_.LocalLogs.clear();
    // 巡逻 is the name of the stored scene, so the first answer is refused and the second taken.
    names_ = {"巡逻", "夜班"};
    Do(Panel().SceneRootItem(), kAddScene);
    EXPECT_EQ(messages_, std::vector<std::string>{"场景名已存在,请重新输入！"});
    const auto scene = Sent<KvDOMAIN::Scene>("UploadScene", 2);
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ(scene[0].ViewMode, 2);
    EXPECT_STREQ(scene[0].RemarkName, "夜班");
    const auto members = Sent<KvDOMAIN::Scene_Camera>("UploadSceneCamera", 2);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_STREQ(members[0].CameraId, "c01");
    EXPECT_EQ(members[0].ViewIndex, 2);
    // The scene and its cameras are two uploads, and each leaves its own entry.
    EXPECT_EQ(Logs(), (std::vector<std::string>{"添加场景 夜班 操作/成功", "添加场景摄像机操作/成功"}));
    // The id of the new scene is made while adding it, so the test reads it from the record that
    // was sent.
    const HTREEITEM added = Groups().ItemOf(true, scene[0].SceneId);
    ASSERT_NE(added, 0);
    // GBK byte order: 巡 (D1 B2) before 夜 (D2 B9).
    EXPECT_EQ(Children(Panel().SceneRootItem()), (std::vector<std::string>{"巡逻", "夜班"}));
    const HTREEITEM member = Groups().ItemOf(true, scene[0].SceneId, "c01");
    int image = 0, selected = 0;
    Tree().GetItemImage(member, image, selected);
    EXPECT_EQ(image, 4);  // playing
    Do(added, kDeleteScene);
    EXPECT_EQ(Groups().ItemOf(true, scene[0].SceneId), 0);
    EXPECT_EQ(Logs().back(), "删除场景: 夜班 操作/成功");
}

}  // namespace dlg_device_group_groups_test
