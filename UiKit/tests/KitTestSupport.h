/*
 * Builds the surroundings a kit window test runs in. SetUp loads the skin named by skinName_,
 * hands its style sheet to the process-wide SkinXml and routes the kit's questions about screen,
 * work area, task bar and cursor to fields of the fixture. The providers capture this and read
 * those fields at each call, so a test can move cursor_ midway and the next query sees it.
 * TearDown removes the hooks before the fixture they point to goes away.
 */
#pragma once
// What the kit's window tests share: a skin loaded into the process's reader, a desktop of
// fixed answers and the manual timer clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinStartup.h"
#include "UiKit/SkinXml.h"

namespace kittest {

inline const std::string& SkinFolder() {
    static const std::string folder = std::string(KV_BIN_DIR) + "/skin";
    return folder;
}

// A 1920 x 1080 screen without task bar, a movable cursor and manual timers.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        skin_ = LoadSkinLibrary(SkinFolder(), skinName_);
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        ApplySkinMenuColors(*SkinXml::GetInstance());  // as the start-up does
        SetKitSkinModule(skin_);
        kvui::test::SetScreenProvider([this] { return screen_; });
        kvui::test::SetWorkAreaProvider([this] { return workArea_; });
        // With the default taskbar_ both edges are 0, so the answer is false: there is no task
        // bar. A test that sets a rectangle with right above left gets one.
        kvui::test::SetTaskbarProvider([this](RECT* r) {
            *r = taskbar_;
            return taskbar_.right > taskbar_.left;
        });
        kvui::test::SetCursorProvider([this](POINT* p) {
            *p = cursor_;
            return cursorReadable_;
        });
        kvui::test::UseManualTimers(true);
    }
    void TearDown() override {
        kvui::test::UseManualTimers(false);
        kvui::test::SetScreenProvider(nullptr);
        kvui::test::SetWorkAreaProvider(nullptr);
        kvui::test::SetTaskbarProvider(nullptr);
        kvui::test::SetCursorProvider(nullptr);
        kvui::test::SetModalHandler(nullptr);
        kvui::test::SetMenuHandler(nullptr);
        // The kit gives up the handle before the module behind it is freed.
        SetKitSkinModule(0);
        kvui::ClearSkinMenuColors();
        FreeResourceModule(skin_);
    }

    static void Advance(UINT ms) { kvui::test::AdvanceTimers(ms); }

    static void Mouse(CWnd& wnd, QEvent::Type type, int x, int y,
                      Qt::MouseButton button = Qt::NoButton) {
        kvtest::Mouse(wnd, type, QPoint(x, y), button);
    }

    static void Leave(CWnd& wnd) {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(wnd.GetQWidget(), &event);
    }

    // Read once, in SetUp. A derived fixture that wants another skin has to set it before then.
    const char* skinName_ = "Nocta";
    HMODULE skin_ = 0;
    SIZE screen_{1920, 1080};
    RECT workArea_{0, 0, 1920, 1040};
    RECT taskbar_{};
    POINT cursor_{5, 5};
    bool cursorReadable_ = true;
};

}  // namespace kittest
