// Pictures of the record manager's search in both skins: the page with its device tree, with
// the keyword's result list, with found records, and the save-as dialog; the page with a
// hostile answer's records and a download that failed when its file was removed.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "DeviceTree/Search/LettersManager.h"
#include "Platform/Win/CodePage.h"
#include "Testing/Support/TempFolder.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Kelda/Group/DlgRecordManagerGroup.h"
#include "plugins/Kelda/Panel/DlgRecordDownload.h"
#include "plugins/Kelda/Panel/DlgRecordManager.h"
#include "plugins/Kelda/Results/DlgRecordInfoView.h"
#include "plugins/Kelda/Results/DlgRecordSaveAs.h"
#include "plugins/Kelda/tests/KeldaTestSupport.h"

namespace search_screenshot_test {

using namespace kelda_test;

// Two tests drive the record manager page over a FakeBusiness and save pictures of it, one round
// for each skin. Department and Camera fill the fake before the page is created, and the page
// builds its device tree from it. The tests then click, type and feed data as an operator and a
// server would, and wait for the visible effect before each picture. The skin handle passes from
// round to round through UseSkin, and the last one is freed after the loop. The page keeps a
// pointer to the round's fake, so it is destroyed before the fake leaves scope.
void Department(FakeBusiness& business, const char* id, const char* parent, const char* name) {
    KvDOMAIN::Department d;
    std::snprintf(d.DeviceID, sizeof d.DeviceID, "%s", id);
    std::snprintf(d.ParentID, sizeof d.ParentID, "%s", parent);
    d.Name = name;
    std::lock_guard<std::mutex> guard(business.Lock());
    business.Departments[id] = d;
}

// The id is both the map key and the DeviceID, so a second call with the same id replaces the
// first camera. The department must be the id given to Department, as "d2" is here, for the camera
// to hang under it. Ids longer than their field are cut by snprintf, while the key keeps the full
// text.
void Camera(FakeBusiness& business, const char* id, const char* department, const char* name,
            int status) {
    KvDOMAIN::Camera c;
    std::snprintf(c.DeviceID, sizeof c.DeviceID, "%s", id);
    std::snprintf(c.ParentGroupID, sizeof c.ParentGroupID, "%s", department);
    c.Name = name;
    c.Status = status;
    // The camera is complete before the lock is taken, so another thread reading the fake never
    // meets a half-filled one.
    std::lock_guard<std::mutex> guard(business.Lock());
    business.Cameras[id] = c;
}

TEST(SearchScreenshotTest, PageTreeSearchResultsAndSaveAs) {
    // The keyword "men" below is pinyin while the camera names are Chinese, so the search needs
    // this letters table to match them. One load serves both skins.
    CLettersManager::GetInstance()->LoadFile(std::string(KV_BIN_DIR) + "/" +
                                             CLettersManager::kFileName);
    HMODULE skin = 0;
    for (const char* name : {"Nocta", "Cyano"}) {
        skin = UseSkin(name, skin);
        FakeBusiness business;
        Department(business, "d1", "", "总部");
        Department(business, "d2", "d1", "保卫处");
        Department(business, "d3", "d1", "物业中心");
        Camera(business, "34020000001310000001", "d2", "东门入口", 1);
        Camera(business, "34020000001310000002", "d2", "西门停车场", 0);
        Camera(business, "34020000001310000003", "d3", "一号楼大厅", 1);
        Camera(business, "34020000001310000004", "d3", "二号楼走廊", 1);
        Camera(business, "34020000001320000001", "d2", "周界球机", 1);
        uitest::RecordingWnd host;
        ASSERT_TRUE(host.CreatePopup(CRect(0, 0, 1221, 640)));
        host.ShowWindow(SW_SHOW);
        auto page = std::make_unique<CDlgRecordManager>();
        page->SetBusiness(&business, nullptr);
        page->SetSkinModule(skin);
        ASSERT_TRUE(page->Create(&host));
        page->MoveWindow(0, 0, 1221, 640);
        page->OpenPanel();
        CDlgRecordDownload& panel = *page->DownloadPanel();
        CDlgRecordManagerGroup& group = *panel.Group();
        // A loaded tree is not enough: camera items get their item data later, so the wait also
        // asks for the last camera added to have its own.
        ASSERT_TRUE(uitest::WaitFor([&] {
            return group.IsTreeLoaded() &&
                   group.Tree().GetItemData(group.ItemOf("34020000001320000001")) != 0;
        }));
        group.Tree().ToggleCheck(group.ItemOf("34020000001310000001"), TRUE);
        QCoreApplication::processEvents();
        const QString lower = QString(name).toLower();
        const QString dir = kittest::ScreenshotDir();
        EXPECT_TRUE(kittest::Shot(*page).save(QString("%1/kelda_tree_%2.png").arg(dir, lower)));

        uitest::Grab(group.SearchBox());
        uitest::Grab(group.SearchBox());
        // Qt gives keyboard focus only inside the active window, so the host is activated before
        // the edit asks for it. WM_SETFOCUS is also sent directly, which runs the edit's handler
        // for it at once.
        host.GetQWidget()->activateWindow();
        group.SearchBox().GetEdit().SetFocus();
        group.SearchBox().GetEdit().SendMessage(WM_SETFOCUS);
        Type(group.SearchBox().GetEdit(), "men");
        // Of the five cameras two have 门 (men) in their names, 东门入口 and 西门停车场, so the list must
        // settle at exactly two rows.
        ASSERT_TRUE(uitest::WaitFor([&] { return group.ResultList().GetItemCount() == 2; }));
        QCoreApplication::processEvents();
        EXPECT_TRUE(kittest::Shot(*page).save(QString("%1/kelda_search_%2.png").arg(dir, lower)));
        group.SearchBox().GetClearButton().click();

        CDlgRecordInfoView& results = *panel.InfoView();
        KvDOMAIN::RecordInfo first = Recording("34020000001310000001", 8, 0, 0, 60, 102400);
        first.Type = 4;
        first.SearchTarget = 0;
        KvDOMAIN::RecordInfo second = Recording("34020000001310000001", 9, 0, 0, 60, 98304);
        second.Type = 2;
        second.SearchTarget = 0;
        // The records go straight into the result view without a query, so this picture depends on
        // no search answer.
        results.AddRecords({first, second});
        ClickRow(results.List(), 1);
        QCoreApplication::processEvents();
        EXPECT_TRUE(
            kittest::Shot(*page).save(QString("%1/kelda_results_%2.png").arg(dir, lower)));

        KvDOMAIN::Cavel folder;
        std::snprintf(folder.PrimaryValue, sizeof folder.PrimaryValue, "%s", "/home/operator/录像");
        {
            // The inner block frees the lock before the save-as click. std::mutex is not
            // recursive, so if the dialog read the fake on this thread with the lock still held,
            // it would hang.
            std::lock_guard<std::mutex> guard(business.Lock());
            business.Cavels[6] = folder;
        }
        // The handler must be in place before the click, because it stands in for the operator
        // while the modal dialog is up. It takes the picture there, and IDCANCEL then ends the
        // dialog without a save.
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            QCoreApplication::processEvents();
            EXPECT_TRUE(
                kittest::Shot(d).save(QString("%1/kelda_saveas_%2.png").arg(dir, lower)));
            return IDCANCEL;
        });
        ClickCentre(results.Button(CDlgRecordInfoView::kSaveAsId));
        // The handler captures this round's locals by reference, so it must be taken out before
        // they go.
        kvui::test::SetModalHandler(nullptr);
        // Child before parent: the page window goes first, then its object, then the host it was
        // created on. The fake was declared earlier and outlives all three.
        page->DestroyWindow();
        page.reset();
        host.DestroyWindow();
    }
    // The parsed skin is dropped before the module it was read from is freed, the same order as in
    // KeldaPlatformTest::TearDown.
    SkinXml::GetInstance()->Clear();
    FreeResourceModule(skin);
}

// Both halves of the page are filled by hand, the result view with odd records and the download
// view with two downloads. Only download 1 is fed data, and its file is removed between two chunks
// so that the second write fails.
TEST(SearchScreenshotTest, HostileRecordsAndAFailedDownload) {
    HMODULE skin = 0;
    for (const char* name : {"Nocta", "Cyano"}) {
        skin = UseSkin(name, skin);
        FakeBusiness business;
        Department(business, "d1", "", "总部");
        Camera(business, "34020000001310000001", "d1", "东门入口", 1);
        // Declared before the page, so the folder is still there while the page and its downloads
        // are being destroyed.
        kvtest::TempFolder folder;
        SetDownloadFolder(business, folder.Path());
        uitest::RecordingWnd host;
        ASSERT_TRUE(host.CreatePopup(CRect(0, 0, 1221, 640)));
        host.ShowWindow(SW_SHOW);
        auto page = std::make_unique<CDlgRecordManager>();
        page->SetBusiness(&business, nullptr);
        page->SetSkinModule(skin);
        ASSERT_TRUE(page->Create(&host));
        page->MoveWindow(0, 0, 1221, 640);
        page->OpenPanel();
        CDlgRecordDownload& panel = *page->DownloadPanel();

        // Of three records only two have their times; one has no size and a type of its own.
        KvDOMAIN::RecordInfo plain = Recording("34020000001310000001", 8, 0, 0, 60, 102400);
        plain.Type = 4;
        KvDOMAIN::RecordInfo odd = Recording("34020000001310000001", 9, 0, 0, 60, -1);
        odd.Type = 999;
        KvDOMAIN::RecordInfo noStart = Recording("34020000001310000001", 10, 0, 0, 60, 5);
        // Only the start is cleared; the end time that Recording set stays.
        noStart.StartTime = HLV_DATA_TYPE::HLV_TIME{};
        panel.InfoView()->AddRecords({plain, odd, noStart});

        CDlgDownloadInfoView& downloads = *panel.DownloadView();
        downloads.AddRecordDownload(nullptr, plain);
        downloads.AddRecordDownload(nullptr, Recording("34020000001310000001", 9, 0, 0, 60, 2048));
        const std::string chunk(40000, 'x');
        business.FeedDownloadData(1, chunk.data(), static_cast<int>(chunk.size()));
        std::string utf8;
        // The item keeps its path in the ANSI code page, but the file system here takes UTF-8
        // names, so the path is converted before std::remove.
        ASSERT_TRUE(kvwin::AnsiToUtf8(downloads.Item(0)->Path, utf8));
        // A result of 0 also proves that the first 40000 bytes had created the file, so the
        // failure below comes from its removal and not from a download that never began.
        ASSERT_EQ(std::remove(utf8.c_str()), 0);
        business.FeedDownloadData(1, chunk.data(), static_cast<int>(chunk.size()));
        // Exactly one failure is expected, since the second download is never fed. The wait lets
        // the view handle it before the picture is taken.
        ASSERT_TRUE(uitest::WaitFor([&] { return downloads.WriteFailuresHandled() == 1; }));
        QCoreApplication::processEvents();
        const QString lower = QString(name).toLower();
        EXPECT_TRUE(kittest::Shot(*page).save(
            QString("%1/kelda_failed_download_%2.png").arg(kittest::ScreenshotDir(), lower)));
        page->DestroyWindow();
        page.reset();
        host.DestroyWindow();
    }
    SkinXml::GetInstance()->Clear();
    FreeResourceModule(skin);
}

}  // namespace search_screenshot_test
