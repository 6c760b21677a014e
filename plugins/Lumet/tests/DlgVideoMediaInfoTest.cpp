// The media information window run modally over a pane, against the business double: the
// camera's name, the stream's figures once a second, the close button, and its picture in
// both skins.
#include <gtest/gtest.h>

#include <QString>
#include <clocale>
#include <functional>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/Media/DlgVideoMediaInfo.h"

namespace dlg_video_media_info_test {

// Opens the window through ShowVideoMediaInfo with a handler in place of its modal loop, so the
// body each test passes in runs while the window is open. The timers are manual: a refresh happens
// only when a test advances them, and the figures come from whatever the fake's stream holds at
// that moment. SetUp provides one camera and one stream under kHandle, which a test may change or
// erase between two refreshes. The fake's call counts then tell whether the window read the
// figures at all.
constexpr long kHandle = 7;
constexpr const char* kCameraId = "34020000001310000001";

class DlgVideoMediaInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkin("Nocta");
        kvui::test::UseManualTimers(true);
        KvDOMAIN::Camera camera;
        camera.Name = "东门入口";
        business_.Cameras[kCameraId] = camera;
        // Width, height, bit rate and frame rate, shown later as "1920 * 1080", "2048.50 Kbps" and
        // "25.00 fps".
        business_.Streams[kHandle] = {1920, 1080, 2048.5f, 25.0f};
        ASSERT_TRUE(pane_.CreatePopup(CRect(100, 100, 500, 400)));
    }
    void TearDown() override {
        // The installed handler refers to a parameter of Open that no longer exists, so it is
        // removed before anything else is taken down.
        kvui::test::SetModalHandler(nullptr);
        kvui::test::UseManualTimers(false);
        pane_.DestroyWindow();
        SkinXml::GetInstance()->Clear();
        if (skin_ != 0) FreeResourceModule(skin_);
    }
    // Frees the module in use before loading the next, so it may only be called while no window is
    // open. The style sheet is reloaded because it comes from the module.
    void UseSkin(const char* name) {
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        ASSERT_NE(skin_, 0) << name;
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
    }
    // Opens the window as the pane does and runs `inside` in its modal loop; the window
    // closes by its close button afterwards.
    INT_PTR Open(bool videoShown, long handle, const std::string& cameraId,
                 const std::function<void(CDlgVideoMediaInfo&)>& inside) {
        // Capturing inside by reference holds because the modal call returns before Open does. The
        // cast to a reference throws if some other dialog turns up, so it needs no null check.
        kvui::test::SetModalHandler([&inside](CDialog& dialog) -> INT_PTR {
            auto& window = dynamic_cast<CDlgVideoMediaInfo&>(dialog);
            inside(window);
            // A body may have closed the window itself, and then there is nothing left to click.
            if (window.IsInModalLoop()) CloseButton(window).click();
            // The tests still get IDCANCEL from Open, so the close button's result wins over this
            // value.
            return IDOK;
        });
        return ShowVideoMediaInfo(&pane_, skin_, &business_, videoShown, handle, cameraId);
    }
    static CPngButton& CloseButton(CDlgVideoMediaInfo& window) {
        auto* close = dynamic_cast<CPngButton*>(window.GetDlgItem(CDlgBaseMode::kCloseButtonId));
        EXPECT_NE(close, nullptr);
        return *close;
    }
    // The order is name, resolution, bit rate, frame rate, and the expected lists in the tests
    // follow it.
    static std::vector<std::string> Values(const CDlgVideoMediaInfo& w) {
        return {w.GetItemText(CDlgVideoMediaInfo::kNameValue),
                w.GetItemText(CDlgVideoMediaInfo::kResolutionValue),
                w.GetItemText(CDlgVideoMediaInfo::kBitRateValue),
                w.GetItemText(CDlgVideoMediaInfo::kFrameRateValue)};
    }
    static void Advance(UINT ms) { kvui::test::AdvanceTimers(ms); }
    // One refresh adds three, one for each figure, so zero means that no refresh has read
    // anything.
    int FigureReads() const {
        return business_.CallCount("GetVideoKBPS") + business_.CallCount("GetPlayFPS") +
               business_.CallCount("GetVideoResolution");
    }

    FakeBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd pane_;
};

using Texts = std::vector<std::string>;

TEST_F(DlgVideoMediaInfoTest, ThePlayingStreamsFiguresAreShownOnceASecond) {
    // A locale that writes decimal commas changes nothing in the texts.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const INT_PTR result = Open(true, kHandle, kCameraId, [this](CDlgVideoMediaInfo& w) {
        // The texts before the first refresh have "0*0" without spaces, while a refresh without a
        // stream writes "0 * 0", so the two states can be told apart.
        EXPECT_EQ(Values(w), (Texts{"东门入口", "0*0", "0.00 Kbps", "0.00 fps"}));
        // One millisecond short of the period nothing may be read; the next one brings the first
        // refresh.
        Advance(CDlgVideoMediaInfo::kRefreshMs - 1);
        EXPECT_EQ(FigureReads(), 0);
        Advance(1);
        EXPECT_EQ(Values(w), (Texts{"东门入口", "1920 * 1080", "2048.50 Kbps", "25.00 fps"}));
        {
            std::lock_guard<std::mutex> guard(business_.Lock());
            // 1023.754 is cut to two decimals as 1023.75, and 12.5 is filled up to 12.50.
            business_.Streams[kHandle] = {1280, 720, 1023.754f, 12.5f};
        }
        Advance(CDlgVideoMediaInfo::kRefreshMs);
        EXPECT_EQ(Values(w), (Texts{"东门入口", "1280 * 720", "1023.75 Kbps", "12.50 fps"}));
        // The stream ended: each output was zeroed before its read.
        {
            std::lock_guard<std::mutex> guard(business_.Lock());
            business_.Streams.erase(kHandle);
        }
        Advance(CDlgVideoMediaInfo::kRefreshMs);
        EXPECT_EQ(Values(w), (Texts{"东门入口", "0 * 0", "0.00 Kbps", "0.00 fps"}));
    });
    std::setlocale(LC_NUMERIC, numeric.c_str());
    EXPECT_EQ(result, IDCANCEL) << "the close button cancels";
    const std::vector<std::string> calls = business_.Calls();
    // Entry 0 is the camera lookup at opening and entries 1 to 3 are the first refresh, which
    // fixes the order of the reads. Three refreshes ran in all, hence the count of 3 for each read
    // below.
    const std::vector<std::string> reads(calls.begin() + 1, calls.begin() + 4);
    EXPECT_EQ(calls[0], "GetCamera");
    EXPECT_EQ(reads, (Texts{"GetVideoKBPS", "GetPlayFPS", "GetVideoResolution"}));
    for (const char* read : {"GetVideoKBPS", "GetPlayFPS", "GetVideoResolution"}) {
        EXPECT_EQ(business_.CallCount(read), 3) << read;
        EXPECT_EQ(business_.LastCall(read).Arg<long>(0), kHandle) << read;
    }
    EXPECT_EQ(business_.LastCall("GetCamera").Arg<std::string>(0), kCameraId);
}

TEST_F(DlgVideoMediaInfoTest, WithoutVideoOrHandleTheFirstTextsStay) {
    struct Case {
        bool videoShown;
        long handle;
    };
    // Either condition alone stops the refresh: the first case has video but the handle -1, the
    // second a valid handle but no video.
    for (const Case& c : {Case{true, -1}, Case{false, kHandle}}) {
        Open(c.videoShown, c.handle, kCameraId, [](CDlgVideoMediaInfo& w) {
            Advance(3 * CDlgVideoMediaInfo::kRefreshMs);
            EXPECT_EQ(Values(w), (Texts{"东门入口", "0*0", "0.00 Kbps", "0.00 fps"}));
        });
        EXPECT_EQ(FigureReads(), 0) << c.handle;
    }
}

// The name is looked up by camera id and the figures by stream handle, so an id the fake does not
// know empties the name and leaves the rest.
TEST_F(DlgVideoMediaInfoTest, AnUnknownCameraLeavesTheNameEmpty) {
    Open(true, kHandle, "34020000001310000099", [](CDlgVideoMediaInfo& w) {
        Advance(CDlgVideoMediaInfo::kRefreshMs);
        EXPECT_EQ(Values(w), (Texts{"", "1920 * 1080", "2048.50 Kbps", "25.00 fps"}));
    });
}

TEST_F(DlgVideoMediaInfoTest, TheCloseButtonEndsTheWindowAndItsRefresh) {
    const INT_PTR result = Open(true, kHandle, kCameraId, [this](CDlgVideoMediaInfo& w) {
        Advance(CDlgVideoMediaInfo::kRefreshMs);
        CloseButton(w).click();
        EXPECT_FALSE(w.IsInModalLoop());
        // Counted after the close, so any refresh in the three periods that follow would raise the
        // number.
        const int reads = FigureReads();
        Advance(3 * CDlgVideoMediaInfo::kRefreshMs);
        EXPECT_EQ(FigureReads(), reads);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DlgVideoMediaInfoTest, TheRowsStandUnderTheCaption) {
    Open(true, kHandle, kCameraId, [](CDlgVideoMediaInfo& w) {
        CRect client;
        w.GetClientRect(&client);
        EXPECT_EQ(client.Size(), CSize(234, 241));
        EXPECT_EQ(w.GetWindowText(), "媒体信息");
        EXPECT_EQ(w.GetLayeredAlpha(), CDlgVideoMediaInfo::kAlpha);
        // Turns a control's screen rectangle into the window's client coordinates; the window
        // itself opens over the pane at some other place.
        const auto place = [&w](UINT id) {
            CRect r;
            w.GetDlgItem(id)->GetWindowRect(&r);
            w.ScreenToClient(&r);
            return r;
        };
        EXPECT_EQ(place(CDlgBaseMode::kCaptionId), CRect(80, 9, 210, 26));
        EXPECT_EQ(w.GetDlgItem(CDlgBaseMode::kCaptionId)->GetWindowText(), "媒体信息");
        EXPECT_EQ(place(CDlgBaseMode::kCloseButtonId), CRect(204, 8, 224, 28));
        struct Row {
            UINT label, value;
            const char* text;
        };
        // The rows start at 80, 110, 140 and 170: each is 20 high with a gap of 10. Labels end at
        // 110 and values begin at 120.
        int y = 80;
        for (const Row& r : {Row{CDlgVideoMediaInfo::kNameLabel, CDlgVideoMediaInfo::kNameValue,
                                 "设备名称:"},
                             Row{CDlgVideoMediaInfo::kResolutionLabel,
                                 CDlgVideoMediaInfo::kResolutionValue, "分辨率:"},
                             Row{CDlgVideoMediaInfo::kBitRateLabel,
                                 CDlgVideoMediaInfo::kBitRateValue, "视频当前码率:"},
                             Row{CDlgVideoMediaInfo::kFrameRateLabel,
                                 CDlgVideoMediaInfo::kFrameRateValue, "视频当前帧率:"}}) {
            EXPECT_EQ(place(r.label), CRect(30, y, 110, y + 20)) << r.text;
            EXPECT_EQ(place(r.value), CRect(120, y, 220, y + 20)) << r.text;
            EXPECT_EQ(w.GetItemText(r.label), r.text);
            y += 30;
        }
    });
}

// The window is opened anew for each skin, after the module was changed. One refresh runs before
// the picture is taken, so it shows the stream's figures and not the opening zeros.
TEST_F(DlgVideoMediaInfoTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        Open(true, kHandle, kCameraId, [skin](CDlgVideoMediaInfo& w) {
            Advance(CDlgVideoMediaInfo::kRefreshMs);
            const QString file = QString("%1/lumet_mediainfo_%2.png")
                                     .arg(kittest::ScreenshotDir(), QString(skin).toLower());
            EXPECT_TRUE(kittest::Shot(w).save(file)) << skin;
        });
    }
}

}  // namespace dlg_video_media_info_test
