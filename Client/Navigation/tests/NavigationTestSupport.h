#pragma once
// What the navigation tests share: plug-in pages copied into a temporary "plugins" folder, a
// UI manager of the test's own over them, and a main window with the navigation bar and the
// client view bar.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "Client/Host/ShellContext.h"
#include "Client/Host/UIManager.h"
#include "Client/Navigation/ClientViewBar.h"
#include "Client/Navigation/NavigationBar.h"
#include "Testing/Support/ModuleCopy.h"
#include "UiKit/tests/KitTestSupport.h"

namespace navtest {

// The pages 1001 to 1007 and 1009, built with the tree, in a copy of this process; empty when
// the copy failed.
inline const std::string& PageFolder() {
    static const std::string folder = kvtest::CopyModulesToTempFolder(KV_PAGE_MODULE_DIR);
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
