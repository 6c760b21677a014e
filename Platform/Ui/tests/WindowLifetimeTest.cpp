// Window objects let go by their owner while one of their own messages is in hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

namespace window_lifetime_test {

using Log = std::vector<std::string>;

// A child that tells its parent of a click and goes on using itself afterwards, as buttons do.
class ClickChild : public uitest::RecordingWnd {
public:
    explicit ClickChild(Log* log) : log_(log) {}

protected:
    void OnLButtonUp(UINT, CPoint) override {
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), 0);
        // The parent's handler may by now have let go of the Bar that holds this object, so these
        // lines need the bar's deletion to wait until the click is over.
        clicks_ += 1;
        log_->push_back("child done " + std::to_string(clicks_));
    }

private:
    Log* log_;
    int clicks_ = 0;
};

// Holds its child by value, so deleting the bar ends the child as well. The destructor's log entry
// fixes the moment of deletion among the other events.
class Bar : public uitest::RecordingWnd {
public:
    explicit Bar(Log* log) : log_(log), child_(log) {}
    ~Bar() override { log_->push_back("deleted"); }
    bool Make(CWnd* parent) {
        return CreateChild(parent, CRect(0, 0, 200, 30), 7) &&
               child_.CreateChild(this, CRect(0, 0, 20, 20), 8);
    }
    ClickChild& Child() { return child_; }

private:
    Log* log_;
    ClickChild child_;
};

class WindowLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame_.CreatePopup(CRect(0, 0, 300, 100)));
        bar_ = kvui::MakeWnd<Bar>(&log_);
        ASSERT_TRUE(bar_->Make(&frame_));
    }
    void TearDown() override { frame_.DestroyWindow(); }

    // Sends only the release, which is what reaches OnLButtonUp; the point lies inside the 20 by
    // 20 child.
    static void Release(CWnd& wnd) {
        kvtest::Mouse(wnd, QEvent::MouseButtonRelease, QPoint(5, 5));
    }

    // Declared before bar_ and so destroyed after it, because the destructor of Bar still writes
    // here.
    Log log_;
    uitest::RecordingWnd frame_;
    kvui::WndPtr<Bar> bar_;
};

TEST_F(WindowLifetime, WindowLetGoFromItsChildsClickIsDeletedAfterTheClick) {
    HWND handle = bar_->GetSafeHwnd();
    // The lambda is stored in the bar itself, so using its captures after the reset depends on the
    // bar outliving this call.
    bar_->onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message != WM_COMMAND) return;
        bar_.reset();
        log_.push_back("let go");
        // Its window is gone at once.
        EXPECT_EQ(CWnd::FromHandle(handle), nullptr);
    };
    Release(bar_->Child());
    EXPECT_EQ(bar_, nullptr);
    EXPECT_EQ(log_, (Log{"let go", "child done 1", "deleted"}));
}

TEST_F(WindowLifetime, WindowLetGoFromItsOwnSentMessageIsDeletedWhenItReturns) {
    // No child stands between sender and bar here: RecordingWnd::WindowProc goes on to
    // CWnd::WindowProc after this handler, on an object its owner has already let go.
    bar_->onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message != WM_USER + 5) return;
        bar_.reset();
        log_.push_back("let go");
    };
    bar_->SendMessage(WM_USER + 5);
    EXPECT_EQ(log_, (Log{"let go", "deleted"}));
}

TEST_F(WindowLifetime, ParentGoingFirstLeavesTheLetGoWindowToBeDeletedOnce) {
    auto outer = kvui::MakeWnd<uitest::RecordingWnd>();
    ASSERT_TRUE(outer->CreatePopup(CRect(0, 0, 300, 100)));
    Bar* bar = bar_.get();
    // SetParent returns the former parent, so a non-null result means that the bar now hangs under
    // outer.
    ASSERT_NE(bar->SetParent(outer.get()), nullptr);
    bar->onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message != WM_COMMAND) return;
        bar_.reset();
        outer.reset();  // not in dispatch itself: deleted at once, without its let-go child
        log_.push_back("both let go");
    };
    Release(bar->Child());
    EXPECT_EQ(outer, nullptr);
    // A single "deleted", and that after the child's entry, shows that the end of outer did not
    // take the bar with it.
    EXPECT_EQ(log_, (Log{"both let go", "child done 1", "deleted"}));
}

TEST_F(WindowLifetime, WindowWithoutAMessageInHandIsDeletedAtOnce) {
    bar_.reset();
    // The log is read straight after the reset, so the destructor must have run inside it.
    EXPECT_EQ(log_, (Log{"deleted"}));
}

constexpr UINT kLifetimeTemplate = 9101;

class LoggedDialog : public CDialog {
public:
    explicit LoggedDialog(Log* log) : CDialog(kLifetimeTemplate), log_(log) {}
    ~LoggedDialog() override { log_->push_back("dialog deleted"); }

private:
    Log* log_;
};

TEST(WindowLifetimeModal, DialogLetGoInsideItsModalLoopIsDeletedAfterTheLoopReturns) {
    RegisterDialogTemplate(kLifetimeTemplate, DialogTemplate{WS_POPUP | WS_SYSMENU, 0, 100, 60});
    Log log;
    auto dialog = kvui::MakeWnd<LoggedDialog>(&log);
    // The handler empties dialog while DoModal is running, so the call goes through a plain
    // pointer.
    LoggedDialog* running = dialog.get();
    kvui::test::SetModalHandler([&](CDialog&) {
        dialog.reset();  // the owner goes away under its open dialog
        log.push_back("let go");
        return static_cast<INT_PTR>(IDOK);
    });
    const INT_PTR result = running->DoModal();
    // The handler captures locals of this test by reference and must not stay set after they are
    // gone.
    kvui::test::SetModalHandler(nullptr);
    log.push_back("returned " + std::to_string(result));
    // IDOK is 1. The result reaches the caller although the dialog is deleted before DoModal
    // returns.
    EXPECT_EQ(log, (Log{"let go", "dialog deleted", "returned 1"}));
}

}  // namespace window_lifetime_test
