// The module start-up, run by itself and by modules the plug-in host loads on its loading
// thread.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Host/PlugInManager.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/SkinXml.h"
#include "plugins/Common/ModuleStartup.h"

namespace module_startup_test {

// The host posts this to the test's window once its loading thread is done.
constexpr UINT kLoaded = WM_USER + 4243;
const std::string kSkinFolder = std::string(KV_BIN_DIR) + "/skin";
const char* const kAbsent = "\\Skin\\Black\\Absent.dll";
const char* const kNocta = "\\Skin\\Black\\Nocta.dll";

class ModuleStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answering IDOK here keeps a real box from stopping the test. The lock is needed because
        // modules start on the host's loading thread while the test reads the texts on its own.
        kvui::test::SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            std::lock_guard<std::mutex> guard(lock_);
            boxes_.push_back(r.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // The handler holds this fixture's address, so it must be gone before the fixture is.
        kvui::test::SetMessageBoxHandler(nullptr);
        // The reader is one object for the whole process; a sheet left in it would be found by the
        // next test.
        SkinXml::GetInstance()->Clear();
    }
    std::vector<std::string> Boxes() {
        std::lock_guard<std::mutex> guard(lock_);
        return boxes_;
    }
    // Compares whole texts, so a text with a closing exclamation mark does not count as the same
    // text without it.
    static bool Wrote(const kvwin::DebugOutputCapture& capture, const std::string& text) {
        const std::vector<std::string> texts = capture.Texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // Loads a folder of modules through the host's loading thread and waits for its notice.
    void LoadThroughTheHost(CPlugInManager& manager, const std::string& folder) {
        manager.SetFolder(folder);
        manager.SetInitArguments(&business_, nullptr);
        manager.Loader().SetStartDelayMs(0);
        uitest::RecordingWnd window;
        ASSERT_TRUE(window.CreatePopup(RECT{0, 0, 10, 10}));
        // The notice's window must be known before the loading starts, or the end of a quick load
        // could go unnoticed.
        manager.SetLoadNotify(kLoaded, window.GetSafeHwnd());
        ASSERT_TRUE(manager.StartLoading());
        ASSERT_TRUE(uitest::WaitFor([&] { return !window.Of(kLoaded).empty(); }));
        // The window is a local, so the loading is stopped before its handle goes away.
        manager.StopLoading();
    }
    // Calls the loaded module's own export a second time, past the host's record, which keeps only
    // the handle from the first start.
    static int InitAgain(CPlugIn& plugIn, IBusiness* business) {
        auto init = reinterpret_cast<PlugInExport::InitPlugInFn>(
            dlsym(plugIn.ModuleHandle(), PlugInExport::kInitPlugIn));
        return init != nullptr ? init(business, nullptr) : 0;
    }

    FakeBusiness business_;
    std::mutex lock_;
    std::vector<std::string> boxes_;  // guarded by lock_
};

TEST_F(ModuleStartupTest, ModulesWithoutTheirSkinAnswerBadHandleAndSayWhy) {
    // Set before the load, as the modules start up during it.
    business_.SkinPath = kAbsent;
    kvwin::DebugOutputCapture capture;
    CPlugInManager manager;
    LoadThroughTheHost(manager, std::string(KV_PROBE_DIR) + "/absent");
    for (int id : {1101, 1102}) {
        CPlugIn* plugIn = manager.Find(id);
        ASSERT_NE(plugIn, nullptr) << id;
        EXPECT_EQ(plugIn->Handle(), 0) << id;
        // The module's own answer, again: the start-up is not retried.
        EXPECT_EQ(InitAgain(*plugIn, &business_), kPlugInBadHandle) << id;
    }
    // The two probe modules report with different texts, told apart by the exclamation mark alone,
    // so both lines are needed to show that each module wrote its own.
    EXPECT_TRUE(Wrote(capture, "加载图片资源失败"));
    EXPECT_TRUE(Wrote(capture, "加载图片资源失败!"));
    // Only the module that shows its failure shows it, on the GUI thread.
    ASSERT_TRUE(uitest::WaitFor([&] { return !Boxes().empty(); }));
    // One box in all, although two modules failed and each was started twice.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"加载图片资源失败!"});
}

TEST_F(ModuleStartupTest, AModuleWithItsSkinAnswersAHandle) {
    business_.SkinPath = kNocta;
    CPlugInManager manager;
    LoadThroughTheHost(manager, std::string(KV_PROBE_DIR) + "/skinned");
    CPlugIn* plugIn = manager.Find(1103);
    ASSERT_NE(plugIn, nullptr);
    // The probe answers 1 when its start-up gives kPlugInOk.
    EXPECT_EQ(plugIn->Handle(), 1);
    // The module filled the same process-wide reader that the test looks at.
    EXPECT_NE(SkinXml::GetInstance()->RootElement(), nullptr);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ModuleStartupTest, EachFailureStopsTheStartUpWithItsText) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // This skin has a png folder with one file in it and no style sheet, so the last case must get
    // past the skin and fail with the sheet's text.
    QDir(root.path()).mkpath("Broken/png");
    std::ofstream(root.path().toStdString() + "/Broken/png/525.png") << "x";
    const std::string broken = root.path().toStdString();
    // A null shown demands that no box appears; a null written leaves the debug output unchecked.
    struct Case {
        const char* what;
        bool business;
        const char* skinPath;
        std::string folder;
        bool inBox;
        const char* written;
        const char* shown;
    };
    for (const Case& c : {
             Case{"no business", false, kNocta, kSkinFolder, true, nullptr, nullptr},
             Case{"no skin, written", true, kAbsent, kSkinFolder, false, "skin gone", nullptr},
             Case{"no skin, shown", true, kAbsent, kSkinFolder, true, "skin gone", "skin gone"},
             Case{"no sheet", true, "\\Skin\\Black\\Broken.dll", broken, false, "no sheet",
                  "no sheet"},
         }) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            // The fixture lasts for the whole loop, so a box of the case before would otherwise
            // count for this one.
            boxes_.clear();
        }
        business_.SkinPath = c.skinPath;
        kvwin::DebugOutputCapture capture;
        // Each case needs its own object, because one that has failed keeps its answer.
        ModuleStartup startup({"skin gone", c.inBox, "no sheet"}, c.folder);
        int result = 0;
        // As the host runs it: on its loading thread.
        std::thread loader([&] { result = startup.Run(c.business ? &business_ : nullptr); });
        // The join makes it sound to read result, a plain int written by the other thread.
        loader.join();
        EXPECT_EQ(result, kPlugInBadHandle) << c.what;
        // This holds for the missing sheet too, where the skin itself was found: a failed start-up
        // keeps no skin module.
        EXPECT_EQ(startup.SkinModule(), 0) << c.what;
        if (c.written != nullptr) {
            EXPECT_TRUE(Wrote(capture, c.written)) << c.what;
        }
        if (c.shown != nullptr) {
            // The box is shown on the GUI thread, possibly after the loader has ended, so events
            // must run until it comes.
            EXPECT_TRUE(uitest::WaitFor([&] { return !Boxes().empty(); })) << c.what;
            EXPECT_EQ(Boxes(), std::vector<std::string>{c.shown}) << c.what;
        } else {
            // Gives a box that was wrongly posted the chance to appear before its absence is
            // checked.
            QCoreApplication::processEvents();
            EXPECT_TRUE(Boxes().empty()) << c.what;
        }
        // Nothing is retried, even once the skin is there.
        business_.SkinPath = kNocta;
        // Business and skin are both good now, also for the case that began without a business, so
        // only the remembered failure can give this answer.
        EXPECT_EQ(startup.Run(&business_), kPlugInBadHandle) << c.what;
    }
}

// A module whose skin has no sheet leaves the host's sheet and skin in the reader.
TEST_F(ModuleStartupTest, AFailedStyleSheetLeavesTheHostsReaderAlone) {
    const HMODULE host = LoadSkinLibrary(kSkinFolder, "Cyano");
    ASSERT_NE(host, 0);
    SkinXml* reader = SkinXml::GetInstance();
    reader->SetSkinModule(host);
    ASSERT_TRUE(reader->LoadFromResource(SkinXml::kStyleSheetId));
    // The pointer is kept to show later that the very same document is still in place, not one
    // loaded anew.
    const TiXmlElement* sheet = reader->RootElement();
    QTemporaryDir root;
    QDir(root.path()).mkpath("Broken/png");
    business_.SkinPath = "\\Skin\\Black\\Broken.dll";
    ModuleStartup startup({"skin gone", false, "no sheet"}, root.path().toStdString());
    EXPECT_EQ(startup.Run(&business_), kPlugInBadHandle);
    // The skin module and the sheet are checked apart, since a start-up could put one back and
    // forget the other.
    EXPECT_EQ(reader->GetSkinModule(), host);
    EXPECT_EQ(reader->RootElement(), sheet);
    FreeResourceModule(host);
}

}  // namespace module_startup_test
