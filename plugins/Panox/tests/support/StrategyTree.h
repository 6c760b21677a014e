#pragma once
// The strategy tree's window on a popup host of the panel's size, made and let go as a page
// makes and lets go of it.
#include <gtest/gtest.h>

#include <memory>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/StrategyStore.h"

namespace panox_test {

// The tree made on the business and the store, at 215 x 600, not yet shown as a panel.
inline void MakeStrategyTree(uitest::RecordingWnd& host, std::unique_ptr<CDlgStrategyGroup>& tree,
                             FakeBusiness* business, StrategyStore* store) {
    ASSERT_TRUE(host.CreatePopup(CRect(0, 0, 215, 600)));
    host.ShowWindow(SW_SHOW);
    tree = std::make_unique<CDlgStrategyGroup>();
    tree->SetBusiness(business);
    tree->SetStrategyStore(store);
    ASSERT_TRUE(tree->Create(&host));
    tree->MoveWindow(0, 0, 215, 600);
}

// The tree and its host gone, and the loaders back on the real clock.
inline void DestroyStrategyTree(uitest::RecordingWnd& host,
                                std::unique_ptr<CDlgStrategyGroup>& tree) {
    if (tree != nullptr && tree->GetSafeHwnd() != 0) tree->DestroyWindow();
    tree.reset();
    host.DestroyWindow();
    CDlgStrategyGroup::UseLoaderClock(nullptr);
}

}  // namespace panox_test
