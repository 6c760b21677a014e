// The device information dialog: the texts made of a camera's codes, the two pages as the
// panel's menu opens them, the tabs clicked, the ping started only for a plain address and its
// output on the page on one even background, and pictures of both pages in both skins.
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QImage>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cstring>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/Panel/DeviceInfoTexts.h"
#include "plugins/Lumet/Panel/DlgDeviceInfo.h"
#include "plugins/Lumet/Panel/DlgDeviceInfoManage.h"
#include "plugins/Lumet/Panel/DlgDeviceResourseInfo.h"

namespace dlg_device_info_manage_test {

using namespace lumet;

// Camera codes outside a table read as an empty text, while asset codes outside theirs read as 未知.
// The fixture's camera reuses 113, 7 and 4 from here, so a changed name also shows in the page
// tests.
TEST(DeviceInfoTextsTest, CodesReadAsTheirNames) {
    EXPECT_EQ(AccessTypeName(111), "通过DVR接入");
    EXPECT_EQ(AccessTypeName(132), "通过IPC接入");
    EXPECT_EQ(AccessTypeName(113), "");
    EXPECT_EQ(CameraKindName(3), "网络球机IPC");
    EXPECT_EQ(CameraKindName(7), "普通摄像机");
    EXPECT_EQ(ResolutionName(4), "D1");
    EXPECT_EQ(ResolutionName(0), "");
    EXPECT_EQ(ResolutionName(9), "");
    // The vendor code is the number at the front of the text: "12ab" gives 12. No leading digit
    // gives 0, and so does a number too big to hold, instead of a wrapped or cut one.
    EXPECT_EQ(EncoderVendorCode("12ab"), 12);
    EXPECT_EQ(EncoderVendorCode(""), 0);
    EXPECT_EQ(EncoderVendorCode("x12"), 0);
    EXPECT_EQ(EncoderVendorCode("99999999999999"), 0);
    // Coordinates are written with six decimals whatever the value holds, so 116.4 is padded to
    // 116.400000; the sign is kept.
    EXPECT_EQ(CoordinateText(116.4), "116.400000");
    EXPECT_EQ(CoordinateText(-39.9), "-39.900000");
    EXPECT_EQ(AssetKindName(1), "网络摄像机");
    EXPECT_EQ(AssetKindName(5), "未知");
    EXPECT_EQ(AssetStateName(1), "维修");
    EXPECT_EQ(AssetStateName(-1), "未知");
}

TEST(DeviceInfoTextsTest, OnlyAPlainDottedAddressIsPinged) {
    // The arguments come as separate list entries rather than one command line. "-c 4" makes ping
    // stop by itself after four requests.
    EXPECT_EQ(PingArguments("127.0.0.1"), (std::vector<std::string>{"-c", "4", "127.0.0.1"}));
    // An empty list means nothing is to be run. Refused are trailing text, a leading zero, a part
    // above 255, three parts instead of four, text that looks like an option, a shell separator,
    // IPv6 and a host name.
    for (const char* refused : {"127.0.0.1 x", "01.2.3.4", "", "256.1.1.1", "1.2.3", "-c 9 x",
                                "1.2.3.4;reboot", "::1", "localhost"})
        EXPECT_TRUE(PingArguments(refused).empty()) << refused;
}

// Holds a fake data store with one camera and two departments, and the loaded skin. A test changes
// the store first and then calls Run, which builds a new dialog over it.
class DlgDeviceInfoManageTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkin("Nocta");
        KvDOMAIN::Department d;
        std::strcpy(d.DeviceID, "d1");
        d.Name = "总部";
        business_.Departments["d1"] = d;
        // The camera belongs to d1; nothing refers to d9 until a test adds an asset record, so the
        // two department names tell which source the asset page used.
        KvDOMAIN::Department other;
        std::strcpy(other.DeviceID, "d9");
        other.Name = "资产科";
        business_.Departments["d9"] = other;
        KvDOMAIN::Camera c;
        std::strcpy(c.DeviceID, "34020000001310000001");
        std::strcpy(c.ParentGroupID, "d1");
        c.Name = "东门入口";
        c.CameraType = 7;
        // 113 has no access name, which leaves value 3007 empty. The page test expects that, and
        // the ping colour test needs an empty field to sample.
        c.Extra1 = 113;
        c.Extra2 = 4;
        c.Model = "M-100";
        c.CameraSerialNumber = "SN-42";
        c.Manufacturer = "12ab";
        c.Block = "东区";
        c.IPAddress = "127.0.0.1";
        c.Longitude = 116.4;
        c.Latitude = 39.9;
        c.CameraDescription = "大门";
        business_.Cameras[c.DeviceID] = c;
    }
    // The handler set by Run refers to that call's check, so it is removed here. The style data is
    // cleared before the module it was loaded from is freed.
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        SkinXml::GetInstance()->Clear();
        if (skin_ != 0) FreeResourceModule(skin_);
    }
    // Replaces the loaded skin, freeing the earlier one, so it can be called again within a test.
    // A failed ASSERT leaves this function and not the test that called it.
    void UseSkin(const char* name) {
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        ASSERT_NE(skin_, 0) << name;
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
    }
    // Runs the dialog as the panel does; check runs while it is up.
    void Run(const char* cameraId, const std::function<void(CDlgDeviceInfoManage&)>& check) {
        // The handler takes the place of the modal loop: DoModal hands it the dialog, check runs
        // while the windows exist, and IDCANCEL then ends the dialog.
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            // The cast is to a reference, so a different dialog reaching the handler throws
            // std::bad_cast instead of giving check a null.
            check(dynamic_cast<CDlgDeviceInfoManage&>(dialog));
            return IDCANCEL;
        });
        CDlgDeviceInfoManage dialog(nullptr);
        // Skin, data and camera are set before DoModal, because check reads the filled pages from
        // inside that call.
        dialog.SetSkinModule(skin_);
        dialog.SetBusiness(&business_);
        dialog.SetCameraId(cameraId);
        dialog.DoModal();
    }
    static void Click(CWnd& button) {
        kvtest::Click(button, QPoint(5, 5));
    }

    // The dialog gets a pointer to this store. The dialog is a local of Run, so the store outlives
    // it.
    FakeBusiness business_;
    HMODULE skin_ = 0;
};

// Runs without an asset record, so the asset page has only the camera's own record to draw on.
TEST_F(DlgDeviceInfoManageTest, TheCameraPageShowsTheRecordAndTheAssetPageItsDepartment) {
    Run("34020000001310000001", [&](CDlgDeviceInfoManage& d) {
        CDlgDeviceInfo& page = *d.DevicePage();
        EXPECT_EQ(page.Value(3001), "34020000001310000001");
        EXPECT_EQ(page.Value(3003), "东门入口");
        EXPECT_EQ(page.Value(3005), "普通摄像机");
        EXPECT_EQ(page.Value(3007), "");
        EXPECT_EQ(page.Value(3009), "D1");
        // The manufacturer "12ab" is reduced to its code 12 and shown behind the word 厂商.
        EXPECT_EQ(page.Value(3015), "厂商12");
        EXPECT_EQ(page.Value(3017), "东区");
        EXPECT_EQ(page.Value(3019), "116.400000");
        EXPECT_EQ(page.Value(3025), "127.0.0.1");
        EXPECT_TRUE(page.IsWindowVisible());
        EXPECT_FALSE(d.AssetPage()->IsWindowVisible());
        // The dialog and its camera page are see-through; the asset page is not.
        EXPECT_EQ(d.GetLayeredAlpha(), 178);
        // Alpha runs from 0 to 255: 178 is about 70 percent opaque and 128 about half.
        EXPECT_EQ(page.GetLayeredAlpha(), 128);
        EXPECT_EQ(d.AssetPage()->GetLayeredAlpha(), 255);
        // A child page is drawn translucent: the dialog's picture shows through it.
        const auto* effect =
            qobject_cast<const QGraphicsOpacityEffect*>(page.GetQWidget()->graphicsEffect());
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(effect->opacity(), 128 / 255.0, 0.001);
        // At alpha 255 the page has no effect object at all, so a null here is the expected opaque
        // state.
        EXPECT_EQ(d.AssetPage()->GetQWidget()->graphicsEffect(), nullptr);
        // No asset record: the department of the camera, nothing else.
        Click(d.AssetTab());
        EXPECT_TRUE(d.AssetPage()->IsWindowVisible());
        EXPECT_FALSE(page.IsWindowVisible());
        // The name comes from the camera's ParentGroupID d1, looked up among the departments.
        EXPECT_EQ(d.AssetPage()->Value(3009), "总部");
        EXPECT_EQ(d.AssetPage()->Value(3005), "");
        // Going back checks that switching tabs hides the camera page without emptying its texts.
        Click(d.DeviceTab());
        EXPECT_TRUE(page.IsWindowVisible());
        EXPECT_EQ(page.Value(3003), "东门入口");
    });
}

TEST_F(DlgDeviceInfoManageTest, TheAddressLinesUpWithTheOtherValuesAndThePingStandsBesideIt) {
    Run("34020000001310000001", [&](CDlgDeviceInfoManage& d) {
        CDlgDeviceInfo& page = *d.DevicePage();
        // GetWindowRect answers in screen coordinates; turning them into the page's own makes the
        // rectangles comparable with each other and with the client area.
        auto placed = [&](UINT id) {
            CRect r;
            page.GetDlgItem(id)->GetWindowRect(&r);
            page.ScreenToClient(&r);
            return r;
        };
        const CRect address = placed(3025);
        // Comparing both the left and the right edge also fixes the width, so the address field
        // may not be shortened to make room for the button.
        for (UINT value : {3001u, 3017u, 3019u}) {
            EXPECT_EQ(placed(value).left, address.left) << value;
            EXPECT_EQ(placed(value).right, address.right) << value;
        }
        CRect ping;
        page.PingButton().GetWindowRect(&ping);
        page.ScreenToClient(&ping);
        // The button may touch the address field but not overlap it, and must end within the page.
        EXPECT_GE(ping.left, address.right);
        CRect client;
        page.GetClientRect(&client);
        EXPECT_LE(ping.right, client.right);
    });
}

TEST_F(DlgDeviceInfoManageTest, AnAssetRecordFillsTheAssetPage) {
    // The record is stored under the camera's ID. Its department d9 differs from the camera's d1,
    // so 资产科 shows that the asset's own department wins over the camera's.
    KvDOMAIN::AssetInfo asset;
    asset.AssetType = 1;
    std::strcpy(asset.AssetMode, "A-7");
    std::strcpy(asset.DepartmentId, "d9");
    std::strcpy(asset.InstalPlace, "门卫室");
    asset.InstalTime = "2024-05-01";
    asset.PrincipalName = "张三";
    std::strcpy(asset.PrincipalPhoneNum, "12345");
    asset.Status = 1;
    business_.Assets["34020000001310000001"] = asset;
    Run("34020000001310000001", [&](CDlgDeviceInfoManage& d) {
        CDlgDeviceResourseInfo& page = *d.AssetPage();
        EXPECT_EQ(page.Value(3005), "网络摄像机");
        EXPECT_EQ(page.Value(3007), "A-7");
        EXPECT_EQ(page.Value(3009), "资产科");
        EXPECT_EQ(page.Value(3013), "门卫室");
        EXPECT_EQ(page.Value(3017), "张三");
        EXPECT_EQ(page.Value(3021), "维修");
    });
    // A department ID that is not in the store reads as 未知; the page does not fall back to the
    // camera's department.
    std::strcpy(business_.Assets["34020000001310000001"].DepartmentId, "gone");
    Run("34020000001310000001",
        [&](CDlgDeviceInfoManage& d) { EXPECT_EQ(d.AssetPage()->Value(3009), "未知"); });
}

TEST_F(DlgDeviceInfoManageTest, ThePingRunsOnlyForAPlainAddressAndShowsItsOutput) {
    struct Case {
        const char* address;
        bool runs;
    };
    for (const Case& c : {Case{"127.0.0.1 x", false}, Case{"01.2.3.4", false},
                          Case{"127.0.0.1", true}}) {
        // The address is changed in the store before the dialog is built, so every case starts
        // with a new page and no earlier ping output.
        business_.Cameras["34020000001310000001"].IPAddress = c.address;
        Run("34020000001310000001", [&](CDlgDeviceInfoManage& d) {
            CDlgDeviceInfo& page = *d.DevicePage();
            Click(page.PingButton());
            if (!c.runs) {
                // For a refused address the click leaves no arguments behind, which is how the
                // test sees that no ping was started.
                EXPECT_TRUE(page.PingArgumentsUsed().empty()) << c.address;
                return;
            }
            EXPECT_EQ(page.PingArgumentsUsed(),
                      (std::vector<std::string>{"-c", "4", "127.0.0.1"}));
            // The output arrives some time after the click, so the test waits for it. This runs
            // the machine's real ping against the loopback address.
            EXPECT_TRUE(uitest::WaitFor(
                [&] { return page.PingOutput().find("127.0.0.1") != std::string::npos; }));
            ASSERT_NE(page.PingOutputWindow(), nullptr);
            EXPECT_TRUE(page.PingOutputWindow()->isVisible());
        });
    }
    // With no address at all the button itself is disabled, so this case is checked without a
    // click.
    business_.Cameras["34020000001310000001"].IPAddress.clear();
    Run("34020000001310000001",
        [&](CDlgDeviceInfoManage& d) { EXPECT_FALSE(d.DevicePage()->PingButton().IsWindowEnabled()); });
}

// The whole dialog drawn into a picture filled with one colour first: that colour shows
// through only where nothing was painted.
QImage DrawnOver(CDlgDeviceInfoManage& d, QRgb beneath) {
    // Needs a picture format with alpha, and the fill must come before render, which paints over
    // what is already there.
    QImage image(d.GetQWidget()->size(), QImage::Format_ARGB32);
    image.fill(beneath);
    d.GetQWidget()->render(&image);
    return image;
}

TEST_F(DlgDeviceInfoManageTest, ThePingOutputIsOneEvenColourBehindItsText) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        Run("34020000001310000001", [&](CDlgDeviceInfoManage& d) {
            CDlgDeviceInfo& page = *d.DevicePage();
            Click(page.PingButton());
            // "ttl" stands in a reply line, so waiting for it makes sure that there is text in the
            // box before the pictures are taken.
            ASSERT_TRUE(uitest::WaitFor(
                [&] { return page.PingOutput().find("ttl") != std::string::npos; }));
            auto* box = qobject_cast<QPlainTextEdit*>(page.PingOutputWindow());
            ASSERT_NE(box, nullptr);
            QWidget* dialog = d.GetQWidget();
            // The viewport is the part inside the box's frame. Its corner is mapped to the dialog
            // because the pictures are indexed by dialog pixels.
            const QRect area(box->viewport()->mapTo(dialog, QPoint(0, 0)), box->viewport()->size());
            const QImage red = DrawnOver(d, qRgb(255, 0, 0));
            const QImage green = DrawnOver(d, qRgb(0, 255, 0));
            // A fully painted pixel is the same in both pictures, while a half transparent one
            // would mix in red in the first and green in the second. QRect's bottom and right are
            // inclusive, hence <=.
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    ASSERT_EQ(red.pixel(x, y), green.pixel(x, y))
                        << skin << ": the box shows what lay beneath it at " << x << "," << y;

            // Its background is the fields' own, as the page shows them.
            CWnd* emptyValue = page.GetDlgItem(3007);
            ASSERT_NE(emptyValue, nullptr);
            // Value 3007 is empty for this camera, so the centre of its field is bare background
            // and not part of a letter.
            const QPoint field =
                emptyValue->GetQWidget()->mapTo(dialog, emptyValue->GetQWidget()->rect().center());
            // The colour is read from the finished picture and not from the style, so the page's
            // translucency is already in it.
            const QRgb background = red.pixel(field);
            // Text stands only on its lines; between and below them nothing but the background.
            int textTop = area.bottom(), textBottom = area.top();
            // Each block is one line of output. cursorRect answers in viewport coordinates, so it
            // is shifted by the corner of area before the span from first to last line is widened.
            for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
                QTextCursor at(b);
                const QRect line = box->cursorRect(at).translated(area.topLeft());
                textTop = std::min(textTop, line.top());
                textBottom = std::max(textBottom, line.bottom());
            }
            // Within the text's rows letters and background mix, so colours are counted there;
            // outside those rows each pixel must equal the background exactly.
            QHash<QRgb, int> behindText;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (y >= textTop && y <= textBottom) {
                        ++behindText[red.pixel(x, y)];
                        continue;
                    }
                    ASSERT_EQ(red.pixel(x, y), background) << skin << " at " << x << "," << y;
                }
            }
            // A single colour would mean that no letters were painted, and the comparison below
            // would pass on an empty box.
            ASSERT_GT(behindText.size(), 1) << skin << ": no text drawn";
            // Finds the colour with the most pixels. Letters cover less area than the gaps around
            // them, so the most frequent colour is the one behind the text.
            QRgb most = behindText.begin().key();
            for (auto it = behindText.begin(); it != behindText.end(); ++it)
                if (it.value() > behindText.value(most)) most = it.key();
            EXPECT_EQ(most, background) << skin;
        });
    }
}

TEST_F(DlgDeviceInfoManageTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        const QString dir = kittest::ScreenshotDir();
        Run("34020000001310000001", [&](CDlgDeviceInfoManage& d) {
            Click(d.DevicePage()->PingButton());
            // Waits so that the picture has ping output in it. The result is not asserted; the
            // picture is taken either way.
            uitest::WaitFor([&] {
                return d.DevicePage()->PingOutput().find("ttl") != std::string::npos;
            });
            // The skin's name is part of the file name, so the two rounds do not overwrite each
            // other's pictures.
            EXPECT_TRUE(kittest::Shot(d).save(dir + "/lumet_device_info_" + skin + ".png"));
            Click(d.AssetTab());
            EXPECT_TRUE(kittest::Shot(d).save(dir + "/lumet_device_asset_" + skin + ".png"));
        });
    }
}

}  // namespace dlg_device_info_manage_test
