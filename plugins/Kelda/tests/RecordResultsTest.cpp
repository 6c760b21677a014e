// The result list and the save-as dialog on the offscreen platform: rows of a delivered
// search, play of up to 16 cameras, download into the configured folder or a chosen one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <memory>

#include "Client/Host/PlugInInterface.h"
#include "Testing/Support/TempFolder.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Panel/DlgRecordDownload.h"
#include "plugins/Kelda/Panel/DlgRecordManager.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"
#include "plugins/Kelda/Results/DlgRecordSaveAs.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace record_results_test {

using namespace kelda_test;
using V = CDlgRecordInfoView;

// Puts records straight into the result list, clicks the page's buttons and checks where the
// selected rows went: into the play map that RecordingHost keeps, or into the download list. The
// fixture sends modal dialogs through one handler, which notes the text of message boxes and hands
// the save-as dialog to the script in onSaveAs_. A test therefore sets its script before it
// presses save-as. No search runs here, and the configured download folder is a temporary one.
class RecordingHost : public IUIManager {
public:
    int PlayRemoteRecord(const PlayRecordMap& records) override {
        // Keeps a copy of each map, so a test can count the calls and read the windows after the
        // click is over.
        played.push_back(records);
        return 0;
    }
    int PlayVideo(const char*) override { return 0; }
    std::vector<PlayRecordMap> played;
};

// These cameras are not added to the double; their rows are still listed and can be selected.
std::string Id(int n) {
    char id[21];
    std::snprintf(id, sizeof id, "340200000013100002%02d", n);
    return id;
}

class RecordResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = UseSkin("Nocta", 0);
        AddCamera(business_, kCamera, "门口");
        AddCamera(business_, kOtherCamera, "停车场北");
        SetDownloadFolder(business_, folder_.Path());
        // Installed before the page exists. It captures the fixture, so TearDown has to remove it
        // again.
        kvui::test::SetModalHandler([this](CDialog& d) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&d)) {
                // The text is noted and the box answered with OK, so a test can go on after a
                // refusal.
                boxes_.push_back(box->GetMessageText());
                return IDOK;
            }
            // Without a script the save-as dialog is cancelled, as is any other dialog below, so
            // no test hangs in a modal loop.
            if (auto* saveAs = dynamic_cast<CDlgRecordSaveAs*>(&d))
                return onSaveAs_ ? onSaveAs_(*saveAs) : IDCANCEL;
            return IDCANCEL;
        });
        ASSERT_TRUE(hostWnd_.CreatePopup(CRect(0, 0, 1200, 700)));
        hostWnd_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgRecordManager>();
        page_->SetBusiness(&business_, &host_);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&hostWnd_));
        page_->MoveWindow(0, 0, 1200, 700);
        page_->OpenPanel();
    }
    void TearDown() override {
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        hostWnd_.DestroyWindow();
        // Both handlers may point into the fixture or into a finished test's locals and must not
        // stay for the next test.
        kvui::test::SetModalHandler(nullptr);
        kvui::test::SetChooserHandler(nullptr);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    V& View() { return *page_->DownloadPanel()->InfoView(); }
    CDlgDownloadInfoView& Downloads() { return *page_->DownloadPanel()->DownloadView(); }
    void SelectRows(std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            // The plain first click drops any earlier selection, and the Ctrl clicks add to it.
            ClickRow(View().List(), row, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    void Press(UINT id) { ClickCentre(View().Button(id)); }
    // The save-as dialog as the operator fills it: the path typed, then OK.
    void SaveAsWith(const std::string& path) {
        // The path is captured by value, because the script runs only when save-as is pressed,
        // after this call has returned.
        onSaveAs_ = [path](CDlgRecordSaveAs& dialog) -> INT_PTR {
            dialog.PathEdit().SetWindowText(path.c_str());
            ClickCentre(dialog.OkButton());
            return IDCANCEL;  // only when OK left it open
        };
    }

    FakeBusiness business_;
    RecordingHost host_;
    HMODULE skin_ = 0;
    kvtest::TempFolder folder_;
    uitest::RecordingWnd hostWnd_;
    std::unique_ptr<CDlgRecordManager> page_;
    // Texts in the order the boxes appeared; they pile up over a test unless it clears them.
    std::vector<std::string> boxes_;
    std::function<INT_PTR(CDlgRecordSaveAs&)> onSaveAs_;
};

TEST_F(RecordResultsTest, ABatchAddsOneNamedRowPerRecord) {
    // Starts at 08:00:05 and runs 30 minutes, hence the end 08:30:05 in column 2.
    KvDOMAIN::RecordInfo alarm = Recording(kCamera, 8, 0, 5, 30, 1024);
    alarm.Type = 6;
    KvDOMAIN::RecordInfo plan = Recording(kCamera, 9, 0, 0, 30, 2048);
    plan.Type = 4;
    plan.SearchTarget = 0;
    KvDOMAIN::RecordInfo other = Recording(kCamera, 10, 0, 0, 30, 7);
    // Neither type 1 nor target 5 is known, so both cells stay empty while the row itself is
    // listed.
    other.Type = 1;
    other.SearchTarget = 5;
    View().AddRecords({alarm, plan, other});
    CListCtrl& list = View().List();
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.GetItemText(row, 0), "门口");
    EXPECT_EQ(list.GetItemText(0, 1), "2015-03-07 08:00:05");
    EXPECT_EQ(list.GetItemText(0, 2), "2015-03-07 08:30:05");
    EXPECT_EQ(list.GetItemText(0, 3), "1024KB");
    EXPECT_EQ(list.GetItemText(0, 4), "报警录像");
    EXPECT_EQ(list.GetItemText(1, 4), "计划录像");
    EXPECT_EQ(list.GetItemText(2, 4), "");
    EXPECT_EQ(list.GetItemText(0, 5), "前端设备");
    EXPECT_EQ(list.GetItemText(1, 5), "存储服务器");
    EXPECT_EQ(list.GetItemText(2, 5), "");
    // A hostile answer: no start time, an unknown size, a type of its own; only the record
    // with its times is listed, without a size or type.
    KvDOMAIN::RecordInfo noStart = Recording(kCamera, 11, 0, 0, 30, 7);
    noStart.StartTime = HLV_DATA_TYPE::HLV_TIME{};
    KvDOMAIN::RecordInfo odd = Recording(kCamera, 12, 0, 0, 30, -1);
    odd.Type = 999;
    // One bad record does not spoil its batch: three rows plus the good one make four.
    View().AddRecords({noStart, odd});
    ASSERT_EQ(list.GetItemCount(), 4);
    // The new row is the 12:00 record, so it is the one without a start that was dropped.
    EXPECT_EQ(list.GetItemText(3, 1), "2015-03-07 12:00:00");
    EXPECT_EQ(list.GetItemText(3, 3), "");
    EXPECT_EQ(list.GetItemText(3, 4), "");
    Press(V::kClearId);
    // A camera the cache does not know leaves the name empty.
    View().AddRecords({Recording("34020000001310009999", 8, 0, 0, 1, 1)});
    EXPECT_EQ(list.GetItemText(0, 0), "");
    // The view has a backup button, but it is not shown.
    EXPECT_FALSE(View().Button(V::kBackupId).IsWindowVisible());
    Press(V::kClearId);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(RecordResultsTest, PlayGivesEachCameraAWindowAndRefusesSeventeen) {
    // Three separate batches add up to three rows; a batch does not replace the one before.
    View().AddRecords({Recording(kCamera, 8, 0, 0, 10, 1)});
    View().AddRecords({Recording(kOtherCamera, 9, 0, 0, 10, 1)});
    View().AddRecords({Recording(kCamera, 10, 0, 0, 10, 1)});
    // With no row selected there is only the message, and the host is not called.
    Press(V::kPlayId);
    EXPECT_EQ(boxes_, std::vector<std::string>{"请选择录像!"});
    SelectRows({0, 1, 2});
    Press(V::kPlayId);
    ASSERT_EQ(host_.played.size(), 1u);
    const PlayRecordMap& map = host_.played[0];
    ASSERT_EQ(map.size(), 2u);
    // Rows 0 and 2 share the first camera and so window 1, in row order; the other camera gets
    // window 2.
    EXPECT_EQ(map.at(1).size(), 2u);
    EXPECT_EQ(map.at(1).back().StartTime.hour, 10);
    EXPECT_STREQ(map.at(2).front().DeviceID, kOtherCamera);

    View().ClearRecords();
    // Seventeen rows of seventeen different cameras need one window more than the sixteen allowed.
    for (int n = 1; n <= 17; ++n) View().AddRecords({Recording(Id(n).c_str(), 8, 0, 0, 10, 1)});
    SelectRows({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    Press(V::kPlayId);
    EXPECT_EQ(boxes_.back(), "不能选择大于16路录像信息!");
    // Still the single call from the first part, so nothing of the refused selection was played.
    EXPECT_EQ(host_.played.size(), 1u);
}

TEST_F(RecordResultsTest, DownloadHandsTheSelectedRowsToTheDownloadList) {
    View().AddRecords({Recording(kCamera, 8, 0, 0, 10, 1), Recording(kCamera, 9, 0, 0, 10, 1)});
    // Selects the second of the two rows, so the 09:00 start below shows that the selection is
    // followed and not the whole list.
    SelectRows({1});
    Press(V::kDownloadId);
    ASSERT_EQ(Downloads().List().GetItemCount(), 1);
    EXPECT_EQ(Downloads().List().GetItemText(0, 1), "2015-03-07 09:00:00");
}

TEST_F(RecordResultsTest, SaveAsChecksTheFolderAndAnEmptyPathKeepsTheDialogOpen) {
    View().AddRecords({Recording(kCamera, 8, 0, 0, 10, 1)});
    SelectRows({0});
    SaveAsWith("/rec/a?b");
    Press(V::kSaveAsId);
    EXPECT_EQ(boxes_, std::vector<std::string>{"录像存储路径不合法"});
    // The path is refused before anything is handed on, so the download list stays empty.
    EXPECT_EQ(Downloads().List().GetItemCount(), 0);

    // OK with an empty path: the box, and the dialog is still up for the handler's cancel.
    boxes_.clear();
    bool stillOpen = false;
    // Capturing by reference works here because the dialog runs within the Press call, while
    // stillOpen is alive.
    onSaveAs_ = [&](CDlgRecordSaveAs& dialog) -> INT_PTR {
        dialog.PathEdit().SetWindowText("");
        ClickCentre(dialog.OkButton());
        // Read straight after the click on OK: the dialog must still be in its loop, since the
        // empty path was refused.
        stillOpen = dialog.IsInModalLoop();
        return IDCANCEL;
    };
    Press(V::kSaveAsId);
    EXPECT_EQ(boxes_, std::vector<std::string>{"请选择路径!"});
    EXPECT_TRUE(stillOpen);

    const std::string chosen = folder_.Path() + "/另存";
    SaveAsWith(chosen);
    Press(V::kSaveAsId);
    // A folder other than the configured one is accepted, and the selected row goes to the
    // download list.
    ASSERT_EQ(Downloads().List().GetItemCount(), 1);
}

TEST_F(RecordResultsTest, TheDialogStartsAtTheDownloadFolderAndBrowseEndsWithASlash) {
    // Built directly and not through the button, so its result and save path can be read after it
    // closes.
    CDlgRecordSaveAs dialog(&View());
    dialog.SetSkinModule(skin_);
    dialog.SetBusiness(&business_);
    std::vector<std::string> texts;
    const std::string target = folder_.Path() + "/录像";
    // The folder is made first, so that the chooser has something to select.
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8((folder_.Path() + "/luxiang").c_str())));
    onSaveAs_ = [&](CDlgRecordSaveAs& d) -> INT_PTR {
        texts.push_back(d.PathEdit().GetWindowText());
        // Cancelled chooser: the text keeps its value and gains the separator.
        kvui::test::SetChooserHandler([](QFileDialog&) { return int(QDialog::Rejected); });
        ClickCentre(d.BrowseButton());
        texts.push_back(d.PathEdit().GetWindowText());
        // Chosen: the folder with one separator.
        kvui::test::SetChooserHandler([&](QFileDialog& chooser) {
            chooser.selectFile(QString::fromUtf8((folder_.Path() + "/luxiang").c_str()));
            // The accept button is found by its role, so its caption does not matter.
            for (QAbstractButton* b : chooser.findChild<QDialogButtonBox*>()->buttons())
                if (chooser.findChild<QDialogButtonBox*>()->buttonRole(b) ==
                    QDialogButtonBox::AcceptRole)
                    b->click();
            // The click has already accepted the chooser, so this value does not undo the choice,
            // as the third text shows.
            return int(QDialog::Rejected);
        });
        ClickCentre(d.BrowseButton());
        texts.push_back(d.PathEdit().GetWindowText());
        ClickCentre(d.CancelButton());
        return IDOK;  // not reached once Cancel ended it
    };
    // The result is that of the Cancel click, not the IDOK the script returns.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Cancelling leaves the save path empty, although the edit already held a chosen folder.
    EXPECT_EQ(dialog.GetSavePath(), "");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], folder_.Path());
    // The configured folder has no slash at its end; browsing adds one even when the chooser is
    // cancelled.
    EXPECT_EQ(texts[1], folder_.Path() + "/");
    EXPECT_EQ(texts[2], folder_.Path() + "/luxiang/");
}

}  // namespace record_results_test
