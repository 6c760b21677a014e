/*
 * Checks that a picture control loads GIF resources by number and type, shows their frames in turn
 * and moves on only while its window is visible. The suite writes one playable GIF and one broken
 * one into a temporary folder and registers a dialog template; each test then opens that folder as
 * a resource module and loads pictures from it. The dialog test makes its checks inside the modal
 * handler, while the dialog is up; the other two work on a plain pop-up window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "Platform/Ui/DialogEx.h"
#include "Platform/Ui/PictureEx.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Program.h"
#include "Testing/Support/TempFolder.h"

namespace kv_uipicturetest {

constexpr UINT kLoadingTemplate = 40184;
constexpr UINT kGif = 185;
constexpr UINT kNotAPicture = 186;

// A pop-up with a GIF in its middle, as a loading tip shows one.
class LoadingTip : public CDialogEx {
public:
    LoadingTip() : CDialogEx(kLoadingTemplate) {}
    // The control starts with an empty rectangle and gets its 48 by 48 size only after the load,
    // so a load must not depend on the window's size. The result goes into a field because the
    // modal handler reads it later.
    BOOL OnInitDialog() override {
        CDialogEx::OnInitDialog();
        picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, 2000);
        loaded = picture.Load(module, kGif, "gif");
        picture.MoveWindow(10, 10, 48, 48);
        return TRUE;
    }
    // Must be set before DoModal, since OnInitDialog loads from it.
    HMODULE module = 0;
    BOOL loaded = FALSE;
    CPictureEx picture;
};

class UiPictureExTest : public ::testing::Test {
protected:
    // Runs once for the suite, so ffmpeg is started a single time. The gif folder has to exist
    // first, because ffmpeg does not create the directories of its output file.
    static void SetUpTestSuite() {
        folder_ = new kvtest::TempFolder();
        std::filesystem::create_directories(folder_->File("gif"));
        // Four frames of a moving test picture, a tenth of a second each.
        const kvtest::ProgramResult made = kvtest::RunProgram(
            {"ffmpeg", "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
             "testsrc=size=48x48:rate=10:duration=0.4", folder_->File("gif/185.gif")});
        ASSERT_EQ(made.exitCode, 0) << made.output;
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // module is loaded.
        std::ofstream(folder_->File("gif/186.gif")) << "GIF89a but nothing after";
        DialogTemplate t;
        t.style = WS_POPUP | WS_VISIBLE;
        t.cx = 100;
        t.cy = 60;
        RegisterDialogTemplate(kLoadingTemplate, t);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override { module_ = LoadResourceModule(folder_->Path()); }
    void TearDown() override {
        // The handler's lambda holds references to locals of the test, which are gone by now, so
        // it must not stay installed.
        kvui::test::SetModalHandler(nullptr);
        FreeResourceModule(module_);
    }
    static kvtest::TempFolder* folder_;
    HMODULE module_ = 0;
};

kvtest::TempFolder* UiPictureExTest::folder_ = nullptr;

TEST_F(UiPictureExTest, LoadsOnlyAPictureThatIsThere) {
    uitest::RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup(CRect(0, 0, 100, 100)));
    struct Case {
        UINT id;
        const char* type;
        BOOL loaded;
        int frames;
    };
    // The type matches in either case. Number 999 has no file, and 185 exists as a gif but not as
    // a png. A failed load leaves 0 frames.
    const Case cases[] = {
        {kGif, "gif", TRUE, 4}, {kGif, "GIF", TRUE, 4},  {kNotAPicture, "gif", FALSE, 0},
        {999, "gif", FALSE, 0}, {kGif, "png", FALSE, 0},
    };
    for (const Case& c : cases) {
        CPictureEx picture;
        ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 48, 48), &parent, 2000));
        EXPECT_EQ(picture.Load(module_, c.id, c.type), c.loaded) << c.id << c.type;
        EXPECT_EQ(picture.GetFrameCount(), c.frames) << c.id << c.type;
        // This also runs after the failed loads, so unloading an empty picture has to work.
        picture.UnLoad();
        EXPECT_FALSE(picture.IsLoaded());
        EXPECT_EQ(picture.GetCurrentFrame(), -1);
    }
    parent.DestroyWindow();
}

TEST_F(UiPictureExTest, GifShowsItsFramesInTurnUntilItsWindowGoes) {
    LoadingTip tip;
    tip.module = module_;
    std::vector<int> frames;
    std::set<size_t> looks;
    kvui::test::SetModalHandler([&](CDialog&) -> INT_PTR {
        if (!tip.loaded) return IDCANCEL;
        // If a wait gives up, the loop ends with a short list and the comparison after DoModal
        // fails.
        for (int next = 0; next < 4; ++next) {
            if (!uitest::WaitFor([&] { return tip.picture.GetCurrentFrame() == next; })) break;
            frames.push_back(next);
            const QImage shown = uitest::Grab(tip.picture);
            looks.insert(qHashBits(shown.constBits(), static_cast<size_t>(shown.sizeInBytes())));
        }
        return IDOK;
    });
    EXPECT_EQ(tip.DoModal(), IDOK);
    EXPECT_TRUE(tip.loaded);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_GE(looks.size(), 4u) << "each frame looks different on the screen";
    EXPECT_EQ(tip.picture.GetSafeHwnd(), 0);
}

TEST_F(UiPictureExTest, AGifTurnsOnlyWhileItsWindowIsShown) {
    uitest::RecordingWnd window;
    ASSERT_TRUE(window.CreatePopup(CRect(0, 0, 100, 100)));  // not shown yet
    CPictureEx picture;
    picture.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 58, 58), &window, 2000);
    ASSERT_TRUE(picture.Load(module_, kGif, "gif"));
    EXPECT_FALSE(picture.IsAnimating()) << "a hidden window's picture holds its frame";
    EXPECT_EQ(picture.GetCurrentFrame(), 0);

    window.ShowWindow(SW_SHOW);
    EXPECT_TRUE(picture.IsAnimating());
    EXPECT_TRUE(uitest::WaitFor([&] { return picture.GetCurrentFrame() == 2; }));

    window.ShowWindow(SW_HIDE);
    EXPECT_FALSE(picture.IsAnimating());
    // The wait below is shorter than a full turn of 400 ms, after which a running picture could be
    // back at the same frame. In 300 ms it would go from 2 through 3 and 0 to 1.
    const int held = picture.GetCurrentFrame();
    // Four frames a tenth of a second each: a turning picture would have moved on.
    uitest::WaitFor([] { return false; }, 300);
    EXPECT_EQ(picture.GetCurrentFrame(), held);

    window.ShowWindow(SW_SHOW);
    EXPECT_TRUE(picture.IsAnimating());
    // The window goes while the picture is still turning, and the picture object outlives it.
    window.DestroyWindow();
}

}  // namespace kv_uipicturetest
