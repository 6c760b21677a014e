// Play from the result list through the client's UI manager into a playback page: a stand-in
// module with the playback page's id (1002), built with the tree from modules/, is loaded from
// a plug-ins folder; Play opens its page and hands it each
// camera's records in a window of its own.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Client/Host/ShellPanels.h"
#include "Client/Host/UIManager.h"
#include "Testing/Support/ModuleCopy.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Kelda/Panel/DlgRecordDownload.h"
#include "plugins/Kelda/Panel/DlgRecordManager.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace play_in_playback_page_test {

using namespace kelda_test;
using V = CDlgRecordInfoView;

// The plug-ins folder holding this process's copy of the stand-in; empty when none was copied.
const std::string& PlugInFolder() {
    // The copy is made on the first call and shared by the whole process.
    static const std::string folder = kvtest::CopyModulesToTempFolder(KV_KELDA_TEST_MODULE_DIR);
    return folder;
}

std::string Note(CPlugIn& plugIn, const char* name) {
    std::string out;
    using NoteFn = void (*)(std::string&);
    if (auto f = reinterpret_cast<NoteFn>(dlsym(plugIn.ModuleHandle(), name))) f(out);
    return out;
}

// Every tab it is asked for opens.
class NavigationBar : public uitest::RecordingWnd, public INavigationBarPanel {
public:
    bool ShowTab(int id) override {
        // A tab is noted once however often it is shown, so the list tells which tabs were opened,
        // in the order they first came.
        if (std::find(tabs.begin(), tabs.end(), id) == tabs.end()) tabs.push_back(id);
        return true;
    }
    bool RemoveTab(int id) override {
        tabs.erase(std::remove(tabs.begin(), tabs.end(), id), tabs.end());
        return true;
    }
    bool AddTab(int id) override { return ShowTab(id); }
    int GetNeighbourTab(int id) override {
        // The first other tab counts as the neighbour. With only 1002 open, its neighbour is 0,
        // meaning none.
        for (int tab : tabs)
            if (tab != id) return tab;
        return 0;
    }
    std::vector<int> tabs;
};

class PlayInPlaybackPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(PlugInFolder().empty());
        skin_ = UseSkin("Cyano", 1);
        AddCamera(business_, kCamera, "门口");
        AddCamera(business_, kOtherCamera, "停车场北");
        ASSERT_TRUE(viewBar_.CreatePopup(CRect(0, 0, 1200, 760)));
        ASSERT_TRUE(home_.CreateChild(&viewBar_, CRect(0, 0, 1200, 760)));
        ASSERT_TRUE(navigation_.CreatePopup(CRect(0, 0, 1200, 40)));
        // The folder has to be set before it is loaded, and 1002 can be found only after that.
        ui_.PlugIns().SetFolder(PlugInFolder());
        ui_.PlugIns().LoadFolder();
        ui_.RegisterPanel(&viewBar_, PanelNames::kClientViewBar);
        ui_.RegisterPanel(&home_, PanelNames::kHome);
        ui_.RegisterPanel(&navigation_, "CNavigationBar");
        playback_ = ui_.FindPlugIn(1002);
        ASSERT_NE(playback_, nullptr);
        using ResetFn = void (*)();
        // The module stays loaded for the process, so its notes are cleared to keep earlier calls
        // out of this test's logs.
        if (auto reset = reinterpret_cast<ResetFn>(dlsym(playback_->ModuleHandle(), "TestReset")))
            reset();
        viewBar_.ShowWindow(SW_SHOW);
        // Answers each modal dialog with OK so that none blocks the test, and keeps the text of
        // message boxes so that an unexpected warning shows up in boxes_.
        kvui::test::SetModalHandler([this](CDialog& d) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&d)) boxes_.push_back(box->GetMessageText());
            return IDOK;
        });
        ASSERT_TRUE(hostWnd_.CreatePopup(CRect(0, 0, 1200, 700)));
        hostWnd_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgRecordManager>();
        page_->SetBusiness(&business_, &ui_);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&hostWnd_));
        page_->MoveWindow(0, 0, 1200, 700);
        page_->OpenPanel();
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT stopped SetUp early, so the page may not exist. When
        // it does, it goes before the host window that is its parent, and the skin is freed last,
        // after SkinXml has let go of it.
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        hostWnd_.DestroyWindow();
        kvui::test::SetModalHandler(nullptr);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    V& View() { return *page_->DownloadPanel()->InfoView(); }
    // The first click is plain and replaces the old selection; the others hold Ctrl and add to it.
    void SelectRows(std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            ClickRow(View().List(), row, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }

    FakeBusiness business_;
    CUIManager ui_;
    uitest::RecordingWnd viewBar_;
    uitest::RecordingWnd home_;
    NavigationBar navigation_;
    CPlugIn* playback_ = nullptr;
    HMODULE skin_ = 0;
    uitest::RecordingWnd hostWnd_;
    std::unique_ptr<CDlgRecordManager> page_;
    std::vector<std::string> boxes_;
};

TEST_F(PlayInPlaybackPageTest, PlayOpensThePlaybackPageWithAWindowPerCamera) {
    // This record differs from the other two in camera and in SearchTarget, which Recording sets
    // to 1.
    KvDOMAIN::RecordInfo front = Recording(kOtherCamera, 9, 30, 0, 10, 1);
    front.SearchTarget = 0;
    View().AddRecords({Recording(kCamera, 8, 0, 0, 10, 1)});
    View().AddRecords({front});
    View().AddRecords({Recording(kCamera, 10, 0, 0, 20, 1)});
    // No page is open yet, so the 1002 seen after the click comes from Play itself.
    EXPECT_EQ(ui_.CurrentId(), 0);
    SelectRows({0, 1, 2});
    ClickCentre(View().Button(V::kPlayId));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(ui_.CurrentId(), 1002);
    EXPECT_EQ(navigation_.tabs, std::vector<int>{1002});
    EXPECT_EQ(Note(*playback_, "TestPages"), "CreateWnd;Show;");
    // Rows 0 and 2 belong to one camera and share window 1 in time order, although the other
    // camera's row lies between them; that one gets window 2. The number after the slash is each
    // record's SearchTarget.
    EXPECT_EQ(Note(*playback_, "TestPlayed"),
              std::string("1: ") + kCamera + "/1 08:00:00-08:10:00 " + kCamera +
                  "/1 10:00:00-10:20:00;2: " + kOtherCamera + "/0 09:30:00-09:40:00;");
}

}  // namespace play_in_playback_page_test
