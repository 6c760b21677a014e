// Loops run inside the delivery of a posted message or of a modal dialog's answer still
// deliver the messages that were queued behind it when that delivery began.
#include <gtest/gtest.h>

#include <QEvent>
#include <QObject>
#include <memory>
#include <thread>

#include "Platform/Ui/Dialog.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Ui/tests/UiTestSupport.h"

namespace nested_loop_test {

constexpr UINT kWmFirst = WM_USER + 200;
constexpr UINT kWmSecond = WM_USER + 201;
constexpr UINT kNestedTemplate = 9101;

// Posts to a window as the dialog's loop starts: a worker's notice that lands after the
// dialog's answer was queued and before the loop first looks at its queue.
class PostOnShow : public QObject {
public:
    explicit PostOnShow(HWND target) : target_(target) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) PostMessage(target_, kWmSecond, 0, 0);
        return QObject::eventFilter(watched, event);
    }

private:
    HWND target_;
};

class NoticeDialog : public CDialog {
public:
    explicit NoticeDialog(HWND target) : CDialog(kNestedTemplate), filter_(target) {}
    BOOL OnInitDialog() override {
        GetQWidget()->installEventFilter(&filter_);
        return TRUE;
    }

private:
    PostOnShow filter_;
};

class NestedLoops : public ::testing::Test {
protected:
    void SetUp() override {
        DialogTemplate t;
        t.style = WS_POPUP;
        t.cx = 100;
        t.cy = 50;
        RegisterDialogTemplate(kNestedTemplate, t);
        ASSERT_TRUE(wnd_.CreatePopup(CRect(0, 0, 40, 30)));
    }
    void TearDown() override { kvui::test::SetModalHandler(nullptr); }

    bool Received(UINT message) const { return !wnd_.Of(message).empty(); }

    uitest::RecordingWnd wnd_;
};

TEST_F(NestedLoops, AHandlersLoopGetsTheMessageQueuedBehindIt) {
    bool secondInside = false;
    wnd_.onMessage = [&](UINT message, WPARAM, LPARAM) {
        if (message == kWmFirst) secondInside = uitest::WaitFor([&] { return Received(kWmSecond); });
    };
    // Both are queued before the GUI thread looks.
    const HWND hwnd = wnd_.GetSafeHwnd();
    std::thread worker([hwnd] {
        PostMessage(hwnd, kWmFirst, 0, 0);
        PostMessage(hwnd, kWmSecond, 0, 0);
    });
    worker.join();
    ASSERT_TRUE(uitest::WaitFor([&] { return Received(kWmFirst); }));
    EXPECT_TRUE(secondInside);
}

TEST_F(NestedLoops, AModalAnswerGetsTheMessagePostedAsItsLoopStarts) {
    bool secondInside = false;
    kvui::test::SetModalHandler([&](CDialog&) -> INT_PTR {
        secondInside = uitest::WaitFor([&] { return Received(kWmSecond); });
        return IDOK;
    });
    NoticeDialog dialog(wnd_.GetSafeHwnd());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(secondInside);
}

}  // namespace nested_loop_test
