#pragma once
// The business double answers the start-up window's requests kind by kind as they come:
// user numbers, client privileges, camera privileges, departments, cameras. Returns once the
// window has closed.
#include <gtest/gtest.h>

#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Frame/DlgInit.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"

namespace kvframetest {

inline void AnswerStartUp(CDlgInit& init, FakeBusiness& business, int departmentsResult = 0) {
    auto waitCalls = [&business](const std::string& op, int n) {
        return uitest::WaitFor([&] { return business.CallCount(op) >= n; }, 10000);
    };
    EXPECT_TRUE(uitest::WaitFor([&] { return init.TotalSteps() >= 5; }));
    kvui::test::AdvanceTimers(CDlgInit::kCreateMs);
    const struct {
        const char* op;
        int count;
        int kind;
    } steps[] = {{"QueryUserIDInfo", 1, 12}, {"QueryPrivilege", 1, 14}, {"QueryPrivilege", 2, 8},
                 {"QueryDepartment", 1, 1}, {"QueryCamera", 1, 2}};
    for (const auto& s : steps) {
        EXPECT_TRUE(waitCalls(s.op, s.count)) << s.op;
        business.FireSrcReceiveRes(s.kind, s.kind == 1 ? departmentsResult : 0);
    }
    uitest::WaitFor([&] { return !init.IsInModalLoop(); }, 5000);
}

}  // namespace kvframetest
