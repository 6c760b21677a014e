// The cycle settings pop-up as the operator meets it: the two mode buttons, the interval box
// typed into or picked from, hiding when it loses activation, and its pictures in both skins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/Cycle/DlgCycleConfig.h"

namespace dlg_cycle_config_test {

// Holds one skin and one pop-up at a time. Open and Close are separate from SetUp and TearDown so
// that a test can change the skin halfway.
class DlgCycleConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stands in for running a modal dialog: the text of a message box is kept for the test to
        // compare, and the answer is OK at once, so no test waits for a user.
        kvui::test::SetModalHandler([this](CDialog& dialog) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&dialog))
                messages_.push_back(box->GetMessageText());
            return IDOK;
        });
        Open("Nocta");
    }
    // The modal handler captures this fixture, so it must be taken away before the fixture is
    // gone; Close runs while it is still in place.
    void TearDown() override {
        Close();
        kvui::test::SetModalHandler(nullptr);
        kvui::test::SetCursorProvider(nullptr);
    }
    // The skin and its style sheet are in place before the pop-up is created. A failed ASSERT
    // leaves Open only, but when SetUp called it, googletest then skips the test body.
    void Open(const char* skin) {
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", skin);
        ASSERT_NE(skin_, 0) << skin;
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        config_ = std::make_unique<CDlgCycleConfig>(nullptr);
        config_->SetSkinModule(skin_);
        ASSERT_TRUE(config_->Create());
        config_->SetWindowPos(0, 200, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // Takes down in the reverse order of Open: the window, then the style sheet, then the module
    // they were served from. The null checks and the reset of skin_ allow a second call, or one
    // after an Open that stopped early.
    void Close() {
        if (config_ != nullptr) config_->DestroyWindow();
        config_.reset();
        SkinXml::GetInstance()->Clear();
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = 0;
    }
    static void Click(CWnd& wnd) {
        kvtest::ClickCentre(wnd);
    }
    void Type(const std::string& digits) {
        kvtest::Type(config_->IntervalBox(), digits);
    }
    void Erase() {
        kvtest::Key(config_->IntervalBox(), Qt::Key_Backspace);
    }
    // Sets the cursor first, since the pop-up looks at it while handling the event. sendEvent
    // returns after the handling, so the caller can test the result straight away.
    void Deactivate(POINT cursor) {
        kvui::test::SetCursorProvider([cursor](POINT* p) {
            *p = cursor;
            return true;
        });
        QEvent event(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(config_->GetQWidget(), &event);
    }

    HMODULE skin_ = 0;
    std::unique_ptr<CDlgCycleConfig> config_;
    std::vector<std::string> messages_;
};

TEST_F(DlgCycleConfigTest, StartsWithSingleWindowCyclingEveryThreeMinutes) {
    EXPECT_EQ(config_->Mode(), 1);
    // The interval counts seconds and the box shows minutes: 3 x 60 = 180.
    EXPECT_EQ(config_->Interval(), 180);
    EXPECT_EQ(config_->IntervalBox().GetWindowText(), "3");
    EXPECT_TRUE(config_->SingleButton().IsSelected());
    EXPECT_FALSE(config_->MultiButton().IsSelected());
    EXPECT_FALSE(config_->IsWindowVisible());
}

TEST_F(DlgCycleConfigTest, TheModeButtonsChooseOneModeEach) {
    config_->Show(true);
    Click(config_->MultiButton());
    EXPECT_EQ(config_->Mode(), 2);
    EXPECT_TRUE(config_->MultiButton().IsSelected());
    EXPECT_FALSE(config_->SingleButton().IsSelected());
    Click(config_->SingleButton());
    EXPECT_EQ(config_->Mode(), 1);
    EXPECT_TRUE(config_->SingleButton().IsSelected());
}

TEST_F(DlgCycleConfigTest, TypedMinutesFromOneToSixtyAreTakenOthersRefused) {
    struct Case {
        const char* typed;
        int seconds;
        bool refused;
        const char* boxAfter;
    };
    // A taken value is minutes times 60, so 45 gives 2700. Typing 61 passes through 6, which is in
    // range, yet the refusal goes back to 3 and not to 6. An empty box is no error: it stays empty
    // while the interval reads 180.
    const Case cases[] = {
        {"45", 2700, false, "45"}, {"1", 60, false, "1"},    {"60", 3600, false, "60"},
        {"0", 180, true, "3"},     {"61", 180, true, "3"},   {"", 180, false, ""},
    };
    config_->Show(true);
    // The refusal's box takes the activation; the cursor stays over the pop-up meanwhile.
    CRect r;
    config_->GetWindowRect(&r);
    kvui::test::SetCursorProvider([r](POINT* p) {
        *p = POINT{r.left + 20, r.top + 20};
        return true;
    });
    for (const Case& c : cases) {
        messages_.clear();
        // The 7 gives Backspace something to delete, so the box is emptied by a key as an operator
        // would do it. For the case with nothing typed, that key is the whole input.
        config_->IntervalBox().SetWindowText("7");
        Erase();
        Type(c.typed);
        EXPECT_EQ(config_->Interval(), c.seconds) << c.typed;
        EXPECT_EQ(config_->IntervalBox().GetWindowText(), c.boxAfter) << c.typed;
        // Comparing the whole list also catches a refusal that is told twice for one value.
        const std::vector<std::string> expected =
            c.refused ? std::vector<std::string>{"间隔时间设置范围在1~60,重新输入"}
                      : std::vector<std::string>{};
        EXPECT_EQ(messages_, expected) << c.typed;
    }
    // Hiding with an empty box puts the three minutes back.
    ASSERT_TRUE(config_->IsShown());
    config_->Show(false);
    EXPECT_EQ(config_->IntervalBox().GetWindowText(), "3");
    EXPECT_EQ(config_->Interval(), 180);
}

TEST_F(DlgCycleConfigTest, HidesWhenDeactivatedUnlessTheCursorIsOverIt) {
    config_->Show(true);
    CRect r;
    config_->GetWindowRect(&r);
    // Twenty pixels in from the corner is over the pop-up; fifty past its right edge, in the
    // second call, is not.
    Deactivate(POINT{r.left + 20, r.top + 20});
    EXPECT_TRUE(config_->IsShown());
    Deactivate(POINT{r.right + 50, r.top + 20});
    EXPECT_FALSE(config_->IsShown());
    EXPECT_FALSE(config_->IsWindowVisible());
}

TEST_F(DlgCycleConfigTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        // SetUp has already opened a pop-up, so it is closed before the first skin of the loop is
        // opened; TearDown closes the last one.
        Close();
        Open(skin);
        config_->Show(true);
        Click(config_->MultiButton());
        // Lets pending repaints run, so that the picture shows the button just clicked as
        // selected.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        const QString file = QString("%1/lumet_cycleconfig_%2.png")
                                 .arg(kittest::ScreenshotDir(), QString(skin).toLower());
        EXPECT_TRUE(kittest::Shot(*config_).save(file)) << skin;
    }
}

}  // namespace dlg_cycle_config_test
