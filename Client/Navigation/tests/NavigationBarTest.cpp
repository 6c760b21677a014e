#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "Client/Navigation/NavigationMessages.h"
#include "Client/Navigation/tests/NavigationTestSupport.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/MenuCH.h"

namespace navigation_bar_test {

class NavigationBar : public navtest::NavigationTest {};

TEST_F(NavigationBar, FiveTabsFitAnEightHundredPixelBarAndTheRestHideBehindMore) {
    for (int id : {1001, 1002, 1003, 1004, 1005}) Open(id);
    ASSERT_EQ(bar_.OpenedTabs().size(), 6u);  // the home page and five plug-in pages
    // The most recently opened is drawn leftmost.
    const std::pair<int, long> places[] = {{1005, 0}, {1004, 127}, {1003, 254}, {1002, 381}, {1001, 508}};
    for (const auto& [id, x] : places) {
        EXPECT_EQ(TabRect(id).left, x) << id;
        EXPECT_EQ(TabRect(id).Width(), 124) << id;
        EXPECT_EQ(TabRect(id).bottom, 40 - 1) << id;
        EXPECT_EQ(bar_.FindTab(id)->GetVisible(), 1) << id;
    }
    // The sixth would end at 635 + 124 = 759 > 800 - 57.
    EXPECT_EQ(bar_.HomeTab().GetVisible(), 0);
    CRect r;
    bar_.HomeButton().GetWindowRect(&r);
    bar_.ScreenToClient(&r);
    EXPECT_EQ(r.left, 641);
    EXPECT_EQ(r.bottom, 40 - 4);
    ASSERT_TRUE(bar_.MoreButton().IsWindowVisible());
    bar_.MoreButton().GetWindowRect(&r);
    bar_.ScreenToClient(&r);
    EXPECT_EQ(r.left, 676);
    EXPECT_EQ(r.top, 40 - 27);
}

TEST_F(NavigationBar, HiddenTabChosenFromThePageMenuComesLeftmost) {
    for (int id : {1001, 1002, 1003, 1004, 1005}) Open(id);
    bar_.SendMessage(WM_COMMAND, MAKEWPARAM(kPageMenuFirst + PlugInIds::kHome, 0), 0);
    EXPECT_EQ(ui_->CurrentId(), PlugInIds::kHome);
    EXPECT_EQ(bar_.OpenedTabs().back(), &bar_.HomeTab());
    EXPECT_EQ(TabRect(PlugInIds::kHome).left, 0);
    EXPECT_TRUE(bar_.HomeTab().IsSelected());
    EXPECT_FALSE(bar_.FindTab(1005)->IsSelected());
    // 1001 is now the one that does not fit.
    EXPECT_EQ(bar_.FindTab(1001)->GetVisible(), 0);
}

TEST_F(NavigationBar, MoreButtonsMenuListsEveryOpenPageAndSwitchesToTheChosenOne) {
    for (int id : {1001, 1002, 1003, 1004, 1005}) Open(id);
    CRect more, shown;
    bar_.MoreButton().GetWindowRect(&more);
    std::vector<UINT> ids;
    kvui::test::SetMenuHandler([&](CMenu& menu) {
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) ids.push_back(menu.GetMenuItemID(i));
        const QRect g = menu.GetPopupWindow()->geometry();
        shown = CRect(g.left(), g.top(), g.right() + 1, g.bottom() + 1);
        uitest::PointMenuItem(menu, 0, true);
    });
    Mouse(bar_.MoreButton(), QEvent::MouseButtonPress, 5, 5, Qt::LeftButton);
    Mouse(bar_.MoreButton(), QEvent::MouseButtonRelease, 5, 5, Qt::LeftButton);
    kvui::test::SetMenuHandler(nullptr);
    // In list order: the home page first, then the pages as they were opened.
    ASSERT_EQ(ids.size(), 6u);
    EXPECT_EQ(ids[0], kPageMenuFirst + PlugInIds::kHome);
    EXPECT_EQ(ids[5], kPageMenuFirst + 1005u);
    // Under the more button's bottom-left corner, moved left as far as the screen needs.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const long left = std::min<long>(more.left, screen.right() + 1 - shown.Width());
    EXPECT_EQ(shown.TopLeft(), CPoint(left, more.bottom));
    EXPECT_EQ(ui_->CurrentId(), PlugInIds::kHome);
    EXPECT_EQ(TabRect(PlugInIds::kHome).left, 0);
}

TEST_F(NavigationBar, PressingATabSwitchesThePageOnThePress) {
    Open(1001);
    Open(1002);
    EXPECT_EQ(ui_->CurrentId(), 1002);
    CNavigationBtn* tab = bar_.FindTab(1001);
    Mouse(*tab, QEvent::MouseButtonPress, 30, 10, Qt::LeftButton);
    EXPECT_EQ(ui_->CurrentId(), 1001);
    EXPECT_TRUE(tab->IsSelected());
    Mouse(*tab, QEvent::MouseButtonRelease, 30, 10, Qt::LeftButton);
    EXPECT_NE(Calls(1002).find("Hide;"), std::string::npos);
}

TEST_F(NavigationBar, HomeButtonAndNeighbours) {
    Open(1001);
    Open(1002);
    Open(1003);
    // The neighbour is the tab opened before (drawn to the right), for the first the next.
    EXPECT_EQ(bar_.GetNeighbourTab(1002), 1001);
    EXPECT_EQ(bar_.GetNeighbourTab(PlugInIds::kHome), 1001);
    EXPECT_EQ(bar_.GetNeighbourTab(1005), 0);
    bar_.SendMessage(WM_COMMAND, MAKEWPARAM(kHomeButtonId, BN_CLICKED), 0);
    EXPECT_EQ(ui_->CurrentId(), PlugInIds::kHome);
}

TEST_F(NavigationBar, ClosingATabGoesToItsNeighbourAndTheLastAsksToQuit) {
    Open(1001);
    bar_.FindTab(1001)->SendMessage(WM_COMMAND, MAKEWPARAM(CNavigationBtn::kCloseId, BN_CLICKED), 0);
    EXPECT_EQ(ui_->CurrentId(), PlugInIds::kHome);
    EXPECT_EQ(bar_.OpenedTabs().size(), 1u);

    std::string asked;
    int answer = IDCANCEL;
    kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
        if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) asked = box->GetMessageText();
        return answer;
    });
    bar_.HomeTab().SendMessage(WM_COMMAND, MAKEWPARAM(CNavigationBtn::kCloseId, BN_CLICKED), 0);
    EXPECT_EQ(asked, "确定退出客户端？");
    EXPECT_EQ(plainCloses_, 0);
    EXPECT_EQ(bar_.OpenedTabs().size(), 1u);
    answer = IDOK;
    bar_.HomeTab().SendMessage(WM_COMMAND, MAKEWPARAM(CNavigationBtn::kCloseId, BN_CLICKED), 0);
    EXPECT_EQ(plainCloses_, 1);
}

TEST_F(NavigationBar, DraggingATabSidewaysTradesPlaces) {
    Open(1001);
    Open(1002);  // 1002 at 0, 1001 at 127, home at 254
    CNavigationBtn* tab = bar_.FindTab(1002);
    Mouse(*tab, QEvent::MouseButtonPress, 10, 10, Qt::LeftButton);
    // Less than 3 pixels both ways: nothing moves.
    Mouse(*tab, QEvent::MouseMove, 12, 12);
    EXPECT_EQ(TabRect(1002).left, 0);
    // 140 pixels to the right: its left edge lies inside the tab of 1001, which trades.
    Mouse(*tab, QEvent::MouseMove, 150, 10);
    EXPECT_EQ(TabRect(1002).left, 140);
    EXPECT_EQ(TabRect(1001).left, 0);
    // Dropped inside the bar: it takes its new place and nothing is detached.
    Mouse(*tab, QEvent::MouseButtonRelease, 150, 10, Qt::LeftButton);
    EXPECT_EQ(TabRect(1002).left, 127);
    EXPECT_EQ(bar_.LastDetached(), nullptr);
}

}  // namespace navigation_bar_test
