// The start-up window: its progress lines and the order of its requests.
#include <gtest/gtest.h>

#include "Client/Frame/tests/MainFrameTestSupport.h"

namespace dlg_init_test {

// Each test runs a real CDlgInit against the business double and plays the platform's part: it
// moves the manual clock, waits for a request to show up among the recorded calls, then fires the
// answer by kind and result code.
class DlgInitTest : public kvframetest::MainFrameTest {
protected:
    // The start-up window alone, driven by script.
    INT_PTR Run(const std::function<void(CDlgInit&)>& script) {
        // The script runs from the onInit hook while DoModal is on the stack, and WaitEnd then
        // supplies the handler's result. A failed ASSERT inside a script leaves only the script's
        // lambda, so the checks after Run still execute.
        CDlgInit init(&business_, &ui_);
        onInit = [&](CDlgInit& d) -> INT_PTR {
            script(d);
            return WaitEnd(d);
        };
        return init.DoModal();
    }
    std::vector<std::string> Queries() {
        std::vector<std::string> out;
        // Keeps the calls whose first five characters are "Query", in the order they were made, so
        // the tests can compare the request sequence without the window's other calls.
        for (const std::string& c : business_.Calls()) {
            if (c.compare(0, 5, "Query") == 0) out.push_back(c);
        }
        return out;
    }
};

TEST_F(DlgInitTest, EachRequestFollowsTheAnswerBefore) {
    std::vector<std::string> lines;
    Run([&](CDlgInit& d) {
        // Read before the list of steps is known, which is why the first line counts 0/0.
        lines.push_back(d.ProgressLine());
        // Knowing the five steps does not start them: the first request goes out only after
        // kCreateMs has passed on the manual clock.
        ASSERT_TRUE(uitest::WaitFor([&] { return d.TotalSteps() == 5; }));
        EXPECT_TRUE(Queries().empty());
        Advance(CDlgInit::kCreateMs);
        // Answers must carry the kind of the request that is waiting. Here 12 is the user numbers,
        // 14 the client privileges, 8 the camera privileges, 1 the departments and 2 the cameras.
        const int kinds[] = {12, 14, 8, 1, 2};
        const size_t expected[] = {1, 2, 3, 4, 5};
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(uitest::WaitFor([&] { return Queries().size() == expected[i]; }));
            lines.push_back(d.ProgressLine());
            // Gives a request sent too early the chance to appear, so that the count below would
            // catch it.
            Pump();
            EXPECT_EQ(Queries().size(), expected[i]) << "no request before its answer";
            business_.FireSrcReceiveRes(kinds[i], 0);
        }
    });
    // Kinds 14 and 8 both go out as QueryPrivilege, hence the name appears twice.
    EXPECT_EQ(Queries(), (std::vector<std::string>{"QueryUserIDInfo", "QueryPrivilege",
                                                   "QueryPrivilege", "QueryDepartment",
                                                   "QueryCamera"}));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "（0/0）正在初始化，请稍等");
    EXPECT_EQ(lines[1], "（1/5）正在获取用户相关编号信息");
    EXPECT_EQ(lines[2], "（2/5）正在获取C/S客户端权限资源");
    EXPECT_EQ(lines[3], "（3/5）正在获取摄像机权限资源");
    EXPECT_EQ(lines[4], "（4/5）正在获取部门资源");
    EXPECT_EQ(lines[5], "（5/5）正在获取摄像机资源");
    EXPECT_FALSE(business_.SrcReceiveRes.Function) << "the callback is cleared when the window goes";
}

TEST_F(DlgInitTest, LostDataIsShownAndTheCamerasAreStillAsked) {
    std::vector<std::string> history;
    Run([&](CDlgInit& d) {
        ASSERT_TRUE(uitest::WaitFor([&] { return d.TotalSteps() == 5; }));
        Advance(CDlgInit::kCreateMs);
        const int kinds[] = {12, 14, 8, 1, 2};
        // The codes reach the window as the outcome of requests already sent: -1002 is shown as
        // lost data and -1 as a failure. Neither stops the sequence, so the cameras are asked for
        // after the departments went wrong.
        const int results[] = {0, 0, 0, -1002, -1};
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(uitest::WaitFor([&] { return Queries().size() == size_t(i + 1); }));
            business_.FireSrcReceiveRes(kinds[i], results[i]);
        }
        // The outcome of the last request is written only after its answer is handled, so the
        // history is copied once the window has ended.
        ASSERT_TRUE(uitest::WaitFor([&] { return !d.IsInModalLoop(); }));
        history = d.ProgressHistory();
    });
    // The last two kinds leave two lines each, one for asking and one for the bad outcome, which
    // makes four.
    const std::vector<std::string> tail(history.end() - 4, history.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"（4/5）正在获取部门资源", "（4/5）获取部门资源丢失数据!",
                                              "（5/5）正在获取摄像机资源", "（5/5）获取摄像机资源失败!"}));
    EXPECT_EQ(business_.CallCount("QueryCamera"), 1);
}

TEST_F(DlgInitTest, MissingAnswerTimesOutAndTheSequenceGoesOn) {
    std::vector<std::string> history;
    Run([&](CDlgInit& d) {
        ASSERT_TRUE(uitest::WaitFor([&] { return d.TotalSteps() == 5; }));
        Advance(CDlgInit::kCreateMs);
        ASSERT_TRUE(WaitCalls("QueryUserIDInfo", 1));
        // One millisecond short of the limit the window must still be waiting; the Advance(1)
        // further down completes the time and lets the next request go.
        Advance(CDlgInit::kAnswerMs - 1);
        Pump();
        EXPECT_EQ(business_.CallCount("QueryPrivilege"), 0);
        Advance(1);
        ASSERT_TRUE(WaitCalls("QueryPrivilege", 1));
        // The late answer of the request given up on does not move the sequence.
        business_.FireSrcReceiveRes(12, 0);
        // By now kind 14 is awaited, so an answer of kind 12 must not count for it. Had it moved
        // the sequence, a second QueryPrivilege would be recorded here.
        Pump();
        EXPECT_EQ(business_.CallCount("QueryPrivilege"), 1);
        const int kinds[] = {14, 8, 1, 2};
        for (int i = 0; i < 4; ++i) {
            // The timed-out request is already in the list, so for i = 0 the wait is for two
            // queries: QueryUserIDInfo and the first QueryPrivilege.
            ASSERT_TRUE(uitest::WaitFor([&] { return Queries().size() == size_t(i + 2); }));
            business_.FireSrcReceiveRes(kinds[i], 0);
        }
        ASSERT_TRUE(uitest::WaitFor([&] { return !d.IsInModalLoop(); }));
        history = d.ProgressHistory();
    });
    ASSERT_GE(history.size(), 3u);
    // A timeout is worded like a failed answer, and the line of the next request follows straight
    // after it.
    EXPECT_EQ(history[2], "（1/5）获取用户相关编号信息失败!");
    EXPECT_EQ(history[3], "（2/5）正在获取C/S客户端权限资源");
}

TEST_F(DlgInitTest, RequestThatCannotBeSentEndsTheWindow) {
    // The double now refuses the call itself with -3. Unlike a bad answer, which lets the sequence
    // go on, a refused send ends the window with no further request.
    business_.SetResult("QueryUserIDInfo", -3);
    const INT_PTR result = Run([&](CDlgInit& d) {
        ASSERT_TRUE(uitest::WaitFor([&] { return d.TotalSteps() == 5; }));
        Advance(CDlgInit::kCreateMs);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Queries(), std::vector<std::string>{"QueryUserIDInfo"});
    EXPECT_TRUE(DebugLogHas("请求用户相关编号信息失败<-3>"));
}

// The business double that also keeps which privileges were asked for.
class PrivilegeRecorder : public FakeBusiness {
public:
    long QueryPrivilege(int queryType) override {
        // Noted before the base class decides the result, so a refused request is recorded as
        // well.
        queryTypes.push_back(queryType);
        return FakeBusiness::QueryPrivilege(queryType);
    }
    std::vector<int> queryTypes;
};

TEST(ResourceRequests, EachKindSendsItsRequestAndLogsItsFailure) {
    // Each row ties a kind to its call, display name and failure text. The query type matters for
    // kinds 8 and 14, which make the same call and differ only in that argument, 5 against 3.
    const struct {
        int kind;
        const char* op;
        int queryType;  // of the privilege requests, else 0
        const char* name;
        const char* failure;
    } cases[] = {
        {1, "QueryDepartment", 0, "部门资源", "请求部门资源失败<-3>"},
        {2, "QueryCamera", 0, "摄像机资源", "请求摄像机资源失败<-3>"},
        {5, "QueryCustomGroupTempDir", 0, "自定义组模板目录", "请求自定义组模板目录失败<-3>"},
        {8, "QueryPrivilege", 5, "摄像机权限资源", "请求权限资源失败<-3>"},
        {12, "QueryUserIDInfo", 0, "用户相关编号信息", "请求用户相关编号信息失败<-3>"},
        {14, "QueryPrivilege", 3, "C/S客户端权限资源", "请求客户端权限资源失败<-3>"},
    };
    for (const auto& c : cases) {
        // A fresh double for each row keeps calls, log and query types of one kind from leaking
        // into the next.
        PrivilegeRecorder business;
        EXPECT_STREQ(kvframe::ResourceKindName(c.kind), c.name) << c.kind;
        EXPECT_EQ(kvframe::SendResourceRequest(&business, c.kind), 0) << c.kind;
        EXPECT_EQ(business.Calls(), std::vector<std::string>{c.op}) << c.kind;
        EXPECT_TRUE(business.DebugLog.empty()) << "an accepted request logs nothing";
        // The same request is sent again, now refused: the code has to come back to the caller and
        // also appear in the single log entry.
        business.SetResult(c.op, -3);
        EXPECT_EQ(kvframe::SendResourceRequest(&business, c.kind), -3) << c.kind;
        ASSERT_EQ(business.DebugLog.size(), 1u) << c.kind;
        EXPECT_EQ(business.DebugLog[0].second, c.failure);
        // Both sends of a row are recorded, the accepted and the refused one. Kind 8 therefore
        // gives {5, 5}, while a row with 0 expects an empty list.
        const std::vector<int> types =
            c.queryType ? std::vector<int>{c.queryType, c.queryType} : std::vector<int>{};
        EXPECT_EQ(business.queryTypes, types) << c.kind;
    }
    FakeBusiness business;
    // An unknown kind has an empty name, not a null one, and sending it reports 0 like a success.
    EXPECT_STREQ(kvframe::ResourceKindName(3), "");
    EXPECT_EQ(kvframe::SendResourceRequest(&business, 3), 0);
    EXPECT_TRUE(business.Calls().empty()) << "a kind without a request sends nothing";
}

}  // namespace dlg_init_test
