// The reconnect strip and the duplicate-login and forced-offline notices.
#include <gtest/gtest.h>

#include "Client/Frame/DlgClientUserReLogin.h"
#include "Client/Frame/DlgForceUserOffline.h"
#include "Client/Frame/DlgReconnect.h"
#include "Client/Frame/tests/FrameTestSupport.h"

namespace notice_dialogs_test {

// By default the link is down and the address is accepted, which keeps the reconnect dialog trying
// until a test changes a flag.
struct Owner : IReconnectOwner {
    bool IsLinkUp() const override { return linkUp; }
    bool IsLocalIpRestricted() const override { return refused; }
    bool linkUp = false;
    bool refused = false;
};

class NoticeDialogsTest : public kvframetest::FrameTest {
protected:
    Owner owner_;
};

// Ends with one dot of its own. The dots the timer adds come on top of it.
const std::string kSentence = "与服务器断开连接，正在尝试重新连接服务器.";

TEST_F(NoticeDialogsTest, ReconnectDotsCycleEveryTenSeconds) {
    CDlgReconnect dialog(nullptr, &owner_);
    dialog.SetSkinModule(skin_);
    std::vector<std::string> lines;
    HandleModals([&](CDialog&) -> INT_PTR {
        // Eleven ticks cover one full cycle and the wrap: tick 1 shows the plain sentence, tick 10
        // shows it with nine dots added, and tick 11 is back at the plain one.
        for (int tick = 1; tick <= 11; ++tick) {
            Advance(CDlgReconnect::kTimerMs);
            lines.push_back(dialog.GetLabelText());
        }
        return IDCANCEL;
    });
    // Nothing ended the dialog, so the handler's answer becomes the result.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], kSentence);
    EXPECT_EQ(lines[9], kSentence + std::string(9, '.'));
    EXPECT_EQ(lines[10], kSentence);
}

TEST_F(NoticeDialogsTest, LinkBackAtTheFirstTickEndsWithOk) {
    CDlgReconnect dialog(nullptr, &owner_);
    HandleModals([&](CDialog&) -> INT_PTR {
        // The dialog asks its owner on each tick. The flag is set before the first one, so a
        // single period is enough.
        owner_.linkUp = true;
        Advance(CDlgReconnect::kTimerMs);
        EXPECT_EQ(dialog.GetLabelText(), "与服务器连接成功！");
        return IDCANCEL;  // the dialog has ended itself by now
    });
    // The handler returned IDCANCEL, so IDOK can only come from the dialog ending itself.
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(NoticeDialogsTest, RefusedAddressStopsForGoodAndOnlyExitRemains) {
    CDlgReconnect dialog(nullptr, &owner_);
    HandleModals([&](CDialog& d) -> INT_PTR {
        owner_.refused = true;
        Advance(CDlgReconnect::kTimerMs);
        // The refusal is not necessarily settled at the tick itself, so the test waits until the
        // dialog has stopped asking before it reads the text.
        uitest::WaitFor([&] { return !dialog.IsAsking(); }, 1000);
        EXPECT_EQ(dialog.GetLabelText(), "重连服务器失败，本机IP受限！");
        // A link that returns now must change nothing: five more periods pass and the dialog still
        // stands.
        owner_.linkUp = true;
        Advance(5 * CDlgReconnect::kTimerMs);
        EXPECT_TRUE(dialog.IsInModalLoop());
        // A true result means the key was used up before normal dialog handling, so Enter and Esc
        // cannot close the strip.
        EXPECT_TRUE(Key(d, VK_RETURN));
        EXPECT_TRUE(Key(d, VK_ESCAPE));
        Click(d, CDlgNoticeStrip::kExitButtonId);
        return IDOK;
    });
    // The result comes from the Exit button, since the handler itself answers IDOK.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(NoticeDialogsTest, ReLoginNoticeNamesTheOtherLogin) {
    CDlgClientUserReLogin notice(nullptr);
    notice.SetSkinModule(skin_);
    notice.SetReLoginInfo("10.1.2.3", 5060);
    HandleModals([&](CDialog& d) -> INT_PTR {
        // The notice is ended by its button, and the label is still readable after DoModal because
        // the object outlives its window.
        Click(d, CDlgNoticeStrip::kExitButtonId);
        return IDOK;
    });
    EXPECT_EQ(notice.DoModal(), IDCANCEL);
    EXPECT_EQ(notice.GetLabelText(), "当前用户在异地重复登录，地址：10.1.2.3，端口：5060");
}

TEST_F(NoticeDialogsTest, ForcedOfflineTextFollowsTheReason) {
    // The minutes matter only for reason -1108. The last row has 5 minutes and a reason without a
    // text of its own, and there the number -77 is shown and the minutes are not.
    const struct {
        int minutes;
        int reason;
        std::string text;
    } cases[] = {
        {30, -1108, "当前用户被强制下线，30分钟后可重新登录！"},
        {0, -1109, "登录密码已被管理员更改,请联系管理员查询新密码!"},
        {0, -1110, "当前用户已被管理员删除,请联系管理员申请新用户!"},
        {5, -77, "未知错误导致当前用户被强制下线(错误码:-77),请稍后重新登录!"},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that the count of one below belongs to this notice alone.
        business_.ClearCalls();
        CDlgForceUserOffline notice(nullptr, &business_);
        notice.SetOfflineInfo(c.minutes, c.reason);
        // Starts at -1 so that a handler that did not run cannot be mistaken for zero calls.
        int reconnectCallsWhileOpen = -1;
        HandleModals([&](CDialog&) -> INT_PTR {
            // Counted inside the handler, because the call has to be made by the time the notice
            // is up and not when it closes.
            reconnectCallsWhileOpen = business_.CallCount("StartReconnect");
            return IDOK;
        });
        notice.DoModal();
        EXPECT_EQ(notice.GetLabelText(), c.text);
        EXPECT_EQ(reconnectCallsWhileOpen, 1) << "re-login is off while the notice is up";
    }
}

TEST_F(NoticeDialogsTest, NoticesEndByEnterEscOrButton) {
    // One pass for each way out, with a new notice each time: 0 is OnOK, 1 is OnCancel, 2 is the
    // Exit button.
    for (int way = 0; way < 3; ++way) {
        CDlgForceUserOffline notice(nullptr, &business_);
        notice.SetOfflineInfo(1, -1108);
        HandleModals([&](CDialog& d) -> INT_PTR {
            if (way == 0) static_cast<CDialog&>(d).OnOK();
            if (way == 1) static_cast<CDialog&>(d).OnCancel();
            if (way == 2) Click(d, CDlgNoticeStrip::kExitButtonId);
            // No button has this value. It becomes the result only if the dialog did not end
            // itself, which is what the check below rules out.
            return 99;
        });
        EXPECT_NE(notice.DoModal(), 99) << way;
    }
}

}  // namespace notice_dialogs_test
