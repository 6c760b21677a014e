#pragma once
// The wall view made on a host as its page makes it, the one the wall's cells report to.
#include <gtest/gtest.h>

#include <memory>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Wall/DlgVideoWallMgr.h"

namespace panox_test {

// The view shown at width x height in the top-left of host (made and shown by the caller).
inline void ShowWallView(std::unique_ptr<CDlgVideoWallMgr>& view, uitest::RecordingWnd& host,
                         int width, int height, FakeBusiness* business, StrategyStore* store) {
    view = std::make_unique<CDlgVideoWallMgr>();
    view->SetBusiness(business);
    view->SetStrategyStore(store);
    g_pVideoWallMgr = view.get();
    ASSERT_TRUE(view->Create(&host));
    view->MoveWindow(0, 0, width, height);
    view->ShowWindow(SW_SHOW);
}

}  // namespace panox_test
