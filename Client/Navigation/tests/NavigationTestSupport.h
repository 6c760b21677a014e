#pragma once
// What the navigation tests share: plug-in pages built once per run into a temporary
// "plugins" folder, a UI manager of the test's own over them, and a main window with the
// navigation bar and the client view bar.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Client/Navigation/ClientViewBar.h"
#include "Client/Navigation/NavigationBar.h"
#include "UiKit/tests/KitTestSupport.h"

namespace navtest {

// The pages 1001 to 1007 and 1009; empty when the build failed. Built once in the build tree
// under a lock (test processes run side by side), copied into a folder of this process.
inline const std::string& PageFolder() {
    static const std::string folder = [] {
        const std::string build = KV_MODULE_BUILD_DIR;
        mkdir(build.c_str(), 0755);
        const int lock = open((build + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (lock < 0 || flock(lock, LOCK_EX) != 0) return std::string();
        const std::string log = " >> " + build + "/log 2>&1";
        // Test programs run one per test: a build that is newer than the sources is kept.
        const auto modified = [](const std::string& path) {
            struct stat st {};
            return stat(path.c_str(), &st) == 0 ? st.st_mtime : static_cast<time_t>(0);
        };
        time_t newestSource = 0;
        for (const char* source : {"/Client/Navigation/tests/modules/PageModule.cpp",
                                   "/Client/Navigation/tests/modules/CMakeLists.txt",
                                   "/Client/Host/PlugInInterface.h", "/Client/Alarm/AlarmPopupInfo.h"})
            newestSource = std::max(newestSource, modified(std::string(KV_SOURCE_ROOT) + source));
        bool current = true;
        for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1009}) {
            const time_t built = modified(build + "/plugins/Page" + std::to_string(id) + ".plx");
            current = current && built != 0 && built >= newestSource;
        }
        const std::string configure = std::string(KV_CMAKE) + " -S " KV_SOURCE_ROOT
                                      "/Client/Navigation/tests/modules -B " + build +
                                      " -DCMAKE_CXX_COMPILER=" KV_CXX " -DKV_ROOT=" KV_SOURCE_ROOT
                                      " -DPLUGIN_OUT=" + build + "/plugins" + log;
        const std::string make = std::string(KV_CMAKE) + " --build " + build + log;
        const bool built =
            current || (std::system(configure.c_str()) == 0 && std::system(make.c_str()) == 0);
        char base[] = "/tmp/kv-nav-XXXXXX";
        std::string plugins;
        if (built && mkdtemp(base) != nullptr) {
            plugins = std::string(base) + "/plugins";
            const std::string copy =
                "mkdir -m 755 " + plugins + " && cp " + build + "/plugins/*.plx " + plugins;
            if (std::system(copy.c_str()) != 0) plugins.clear();
        }
        close(lock);
        return plugins;
    }();
    return folder;
}

template <typename F>
F PageExport(CPlugIn* page, const char* name) {
    return page ? reinterpret_cast<F>(dlsym(page->ModuleHandle(), name)) : nullptr;
}

// A plug-in window: keeps the messages it is sent.
using PageWnd = uitest::RecordingWnd;

class NavigationTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_FALSE(PageFolder().empty());
        SetShellSkinModule(skin_);
        ui_ = std::make_unique<CUIManager>();
        ui_->PlugIns().SetFolder(PageFolder());
        ui_->PlugIns().LoadFolder();
        ui_->SetPlainClose([this] { ++plainCloses_; });
        for (int id : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1009}) {
            ASSERT_TRUE(ui_->FindPlugIn(id)) << id;
            Call<void (*)()>(id, "TestReset")();
        }
        ASSERT_TRUE(frame_.CreatePopup(CRect(0, 0, 1280, 800)));
        frame_.ShowWindow(SW_SHOW);
        ui_->SetMainWindow(frame_.GetSafeHwnd());
        bar_.SetUIManager(ui_.get());
        bar_.SetSkinModule(skin_);
        ASSERT_TRUE(bar_.Create(CRect(0, 0, 800, 40), &frame_, 1));
        view_.SetUIManager(ui_.get());
        view_.SetSkinModule(skin_);
        ASSERT_TRUE(view_.Create(CRect(0, 40, 1280, 800), &frame_, 2));
        view_.LayoutAll();
        ui_->Activate(PlugInIds::kHome, -1);
    }
    void TearDown() override {
        pages_.clear();
        bar_.DestroyWindow();
        view_.DestroyWindow();
        frame_.DestroyWindow();
        ui_.reset();
        SetShellSkinModule(0);
        KitTest::TearDown();
    }

    template <typename F>
    F Call(int id, const char* name) {
        return PageExport<F>(ui_->FindPlugIn(id), name);
    }
    std::string Calls(int id) {
        std::string out;
        Call<void (*)(std::string&)>(id, "TestCalls")(out);
        return out;
    }
    // Opens a page whose window is a test window in the client view bar.
    PageWnd& Open(int id) {
        auto page = std::make_unique<PageWnd>();
        RECT area{};
        ui_->GetPlugInArea(&area);
        EXPECT_TRUE(page->CreateChild(&view_, area, static_cast<UINT>(id)));
        Call<void (*)(HWND)>(id, "TestSetWindow")(page->GetSafeHwnd());
        EXPECT_TRUE(ui_->Activate(id, -1)) << id;
        PageWnd& ref = *page;
        pages_[id] = std::move(page);
        return ref;
    }
    CRect TabRect(int id) {
        CNavigationBtn* tab = bar_.FindTab(id);
        CRect r;
        if (!tab) return r;
        tab->GetWindowRect(&r);
        bar_.ScreenToClient(&r);
        return r;
    }

    std::unique_ptr<CUIManager> ui_;
    uitest::RecordingWnd frame_;
    CNavigationBar bar_;
    CClientViewBar view_;
    std::map<int, std::unique_ptr<PageWnd>> pages_;
    int plainCloses_ = 0;
};

}  // namespace navtest
