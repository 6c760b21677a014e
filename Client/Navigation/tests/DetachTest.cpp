/*
 * Checks how a plug-in page leaves the navigation bar for a floating window and comes back.
 * DragOut plays a press, a move and a release on the tab, and the tests then look at the state
 * shared through the fixture: the UI manager's current and detached pages, the bar's tabs, the
 * page window's parent and the calls the plug-in recorded. Docking back is started by the floating
 * caption's close command or by the tab's own cross. The bar forgets a floating window later than
 * the page docks, so that part has to be waited for.
 */
#include <gtest/gtest.h>

#include "Client/Navigation/DlgDrag.h"
#include "Client/Navigation/NavigationMessages.h"
#include "Client/Navigation/tests/NavigationTestSupport.h"

namespace detach_test {

using uitest::WaitFor;

class Detach : public navtest::NavigationTest {
protected:
    // Drags the page's tab out of the bar and drops it 300 pixels below it.
    CDlgDrag* DragOut(int id) {
        CNavigationBtn* tab = bar_.FindTab(id);
        if (!tab) return nullptr;
        Mouse(*tab, QEvent::MouseButtonPress, 20, 10, Qt::LeftButton);
        // 290 pixels down is far past the 3-pixel threshold, so this move starts the drag, and the
        // release then lands outside the bar.
        Mouse(*tab, QEvent::MouseMove, 20, 300);
        Mouse(*tab, QEvent::MouseButtonRelease, 20, 300, Qt::LeftButton);
        return bar_.LastDetached();
    }
};

TEST_F(Detach, PictureOfThePageFollowsTheCursorOutsideTheBarOnly) {
    Open(1001);
    CNavigationBtn* tab = bar_.FindTab(1001);
    Mouse(*tab, QEvent::MouseButtonPress, 20, 10, Qt::LeftButton);
    Mouse(*tab, QEvent::MouseMove, 20, 300);
    ASSERT_TRUE(bar_.Snapshot().IsDragging());
    CRect r;
    bar_.Snapshot().GetWindowRect(&r);
    POINT cursor{20, 300};
    tab->ClientToScreen(&cursor);
    // The tab stays put while the cursor is outside the bar, so the point above still converts to
    // the cursor's place. The picture is 600 by 400 and starts five pixels right of and below it.
    EXPECT_EQ(r, CRect(cursor.x + 5, cursor.y + 5, cursor.x + 605, cursor.y + 405));
    // Back over the bar it goes; out again it comes back.
    Mouse(*tab, QEvent::MouseMove, 30, 10);
    EXPECT_FALSE(bar_.Snapshot().IsDragging());
    Mouse(*tab, QEvent::MouseMove, 30, 200);
    EXPECT_TRUE(bar_.Snapshot().IsDragging());
    Mouse(*tab, QEvent::MouseButtonRelease, 30, 200, Qt::LeftButton);
    EXPECT_FALSE(bar_.Snapshot().IsDragging());
    EXPECT_FALSE(bar_.Snapshot().HasPicture());
}

TEST_F(Detach, TabDroppedBelowTheBarFloatsThePlugInWindow) {
    navtest::PageWnd& live = Open(1001);
    Open(1002);
    // 1002 was opened last and is current; command 51001 (50000 + 1001) switches to 1001 before it
    // is dragged out.
    bar_.SendMessage(WM_COMMAND, MAKEWPARAM(kPageMenuFirst + 1001, 0), 0);
    CDlgDrag* floating = DragOut(1001);
    ASSERT_TRUE(floating);
    EXPECT_EQ(floating->Title(), "Page1001");
    EXPECT_TRUE(floating->IsWindowVisible());
    EXPECT_EQ(live.GetParent(), &floating->ClientViewBar());
    EXPECT_TRUE(live.IsWindowVisible());
    EXPECT_EQ(ui_->DetachedIds(), std::vector<int>{1001});
    // The neighbour (opened before it, the home page) is current; the tab left the main bar.
    EXPECT_EQ(ui_->CurrentId(), PlugInIds::kHome);
    for (CNavigationBtn* tab : bar_.OpenedTabs()) EXPECT_NE(tab->GetDlgCtrlID(), 1001);
    // FindTab still returns the tab although it has left the opened list; its button now sits in
    // the floating window's tab bar.
    CNavigationBtn* tab = bar_.FindTab(1001);
    ASSERT_TRUE(tab);
    EXPECT_TRUE(tab->IsDragLocked());
    EXPECT_EQ(tab->GetParent(), &floating->CaptionBar().TabBar());
    // At the drop point, the main window's client width and 30 pixels less height.
    CRect r;
    floating->GetWindowRect(&r);
    EXPECT_EQ(r.Width(), 1280);
    EXPECT_EQ(r.Height(), 800 - 30);
    // The plug-in window fills the floating window's client view bar.
    CRect inner, area;
    floating->ClientViewBar().GetClientRect(&area);
    live.GetClientRect(&inner);
    EXPECT_EQ(inner, area);
    EXPECT_NE(Calls(1001).find("Pre3;"), std::string::npos);  // WM_MOVE to every plug-in
    EXPECT_TRUE(ui_->FindPanel(CDragNavigationBar::kPanelName));
}

TEST_F(Detach, DockingBackReopensThePageAndTellsOnlyTheVideoPlugIns) {
    // The flag says whether the page is to receive WM_PLUGIN_REDOCKED, exactly once: 1001, 1002
    // and 1004 are, 1007 and 1003 are not.
    const std::pair<int, bool> cases[] = {{1001, true}, {1002, true}, {1004, true}, {1007, false},
                                          {1003, false}};
    for (const auto& [id, told] : cases) {
        navtest::PageWnd& page = Open(id);
        CDlgDrag* floating = DragOut(id);
        ASSERT_TRUE(floating) << id;
        // The floating caption's close command docks the page back instead of closing it. It is
        // sent, not posted, so the checks right after it need no wait.
        floating->CaptionBar().SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDragCaptionBar::kCloseId, BN_CLICKED), 0);
        EXPECT_EQ(page.Of(WM_PLUGIN_REDOCKED).size(), told ? 1u : 0u) << id;
        EXPECT_EQ(page.GetParent(), &view_) << id;
        EXPECT_TRUE(ui_->DetachedIds().empty()) << id;
        EXPECT_EQ(ui_->CurrentId(), id);
        ASSERT_TRUE(bar_.FindTab(id)) << id;
        EXPECT_FALSE(bar_.FindTab(id)->IsDragLocked()) << id;
        EXPECT_EQ(bar_.FindTab(id)->GetParent(), &bar_) << id;
        EXPECT_EQ(bar_.OpenedTabs().back()->GetDlgCtrlID(), id);
        // Back in the plug-in area.
        CRect r;
        page.GetWindowRect(&r);
        view_.ScreenToClient(&r);
        EXPECT_EQ(r, view_.PlugInArea()) << id;
        // The floating window went and took its tab row's registration with it.
        ASSERT_TRUE(WaitFor([&] { return bar_.FloatingCount() == 0; })) << id;
        // The bar's count falls on a message posted after the window was destroyed, hence the wait
        // before this check.
        EXPECT_EQ(ui_->FindPanel(CDragNavigationBar::kPanelName), nullptr) << id;
        const std::string calls = Calls(id);
        // The page opened again through the plug-in.
        EXPECT_NE(calls.find("OpenWnd-1;Show;"), std::string::npos) << calls;
    }
}

TEST_F(Detach, TheHandedTabsCloseButtonDocksBackToo) {
    navtest::PageWnd& page = Open(1002);
    CDlgDrag* floating = DragOut(1002);
    ASSERT_TRUE(floating);
    CNavigationBtn* tab = bar_.FindTab(1002);
    // Drag locked: pressing it switches nothing.
    Mouse(*tab, QEvent::MouseButtonPress, 20, 10, Qt::LeftButton);
    // Without the lock the press would have set this flag and sent WM_NAVTAB_PRESS to the floating
    // tab bar.
    EXPECT_FALSE(tab->IsPressed());
    tab->SendMessage(WM_COMMAND, MAKEWPARAM(CNavigationBtn::kCloseId, BN_CLICKED), 0);
    EXPECT_EQ(page.Of(WM_PLUGIN_REDOCKED).size(), 1u);
    EXPECT_EQ(page.GetParent(), &view_);
}

TEST_F(Detach, CaptionButtonsAndFullScreenOfTheFloatingWindow) {
    navtest::PageWnd& page = Open(1001);
    CDlgDrag* floating = DragOut(1001);
    ASSERT_TRUE(floating);
    CDlgDragCaptionBar& caption = floating->CaptionBar();
    // The main window is not maximised: a 50-pixel caption and the maximise button.
    EXPECT_EQ(floating->CaptionHeight(), 50);
    EXPECT_TRUE(caption.Button(CDlgDragCaptionBar::kMaximizeId)->IsWindowVisible());
    EXPECT_FALSE(caption.Button(CDlgDragCaptionBar::kRestoreId)->IsWindowVisible());
    EXPECT_FALSE(caption.Button(CDlgDragCaptionBar::kLockId)->IsWindowVisible());

    caption.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDragCaptionBar::kMaximizeId, BN_CLICKED), 0);
    EXPECT_TRUE(floating->IsMaximised());
    EXPECT_TRUE(floating->PlacedByButton());
    // The caption shrinks from 50 to 30 pixels while the window is maximised.
    EXPECT_EQ(floating->CaptionHeight(), 30);
    CRect r;
    floating->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(workArea_));
    caption.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgDragCaptionBar::kRestoreId, BN_CLICKED), 0);
    floating->GetWindowRect(&r);
    // Restoring gives a fixed 1024 by 768 at the screen's origin, not the 1280 by 770 the window
    // had at the drop.
    EXPECT_EQ(r, CRect(0, 0, 1024, 768));
    EXPECT_TRUE(caption.RestoredBySize());

    // The plug-in asks for full screen: the caption goes, the plug-in takes the whole window.
    page.GetParent()->SendMessage(WM_PLUGIN_FULLSCREEN, 1, 0);
    EXPECT_TRUE(floating->IsFullScreen());
    EXPECT_FALSE(caption.IsWindowVisible());
    // Full screen is kept apart from the show state, which stays normal on the way in and out.
    EXPECT_EQ(floating->ShowState(), CDlgDrag::kNormal);
    CRect client, inner;
    floating->GetClientRect(&client);
    page.GetClientRect(&inner);
    EXPECT_EQ(inner.Size(), client.Size());
    page.GetParent()->SendMessage(WM_PLUGIN_FULLSCREEN, 0, 0);
    EXPECT_FALSE(floating->IsFullScreen());
    EXPECT_TRUE(caption.IsWindowVisible());
    EXPECT_EQ(floating->ShowState(), CDlgDrag::kNormal);
    page.GetClientRect(&inner);
    // The plug-in loses the 50-pixel caption and 8 more pixels: with a client height of 768 it
    // gets 710.
    EXPECT_EQ(inner.Height(), client.Height() - 50 - 8);
}

TEST_F(Detach, DoubleClickOnTheCaptionTogglesMaximisedAndNormal) {
    Open(1001);
    CDlgDrag* floating = DragOut(1001);
    ASSERT_TRUE(floating);
    CDlgDragCaptionBar& caption = floating->CaptionBar();
    Mouse(caption, QEvent::MouseButtonDblClick, 300, 10, Qt::LeftButton);
    EXPECT_TRUE(floating->IsMaximised());
    // A double click maximises like the button but leaves PlacedByButton false, so the two ways
    // can be told apart.
    EXPECT_FALSE(floating->PlacedByButton());
    EXPECT_TRUE(caption.Button(CDlgDragCaptionBar::kRestoreId)->IsWindowVisible());
    EXPECT_FALSE(caption.Button(CDlgDragCaptionBar::kMaximizeId)->IsWindowVisible());
    EXPECT_FALSE(caption.RestoredBySize());
    Mouse(caption, QEvent::MouseButtonDblClick, 300, 10, Qt::LeftButton);
    EXPECT_FALSE(floating->IsMaximised());
    CRect r;
    floating->GetWindowRect(&r);
    EXPECT_EQ(r, CRect(0, 0, 1024, 768));
    EXPECT_TRUE(caption.RestoredBySize());
    EXPECT_TRUE(caption.Button(CDlgDragCaptionBar::kMaximizeId)->IsWindowVisible());
}

TEST_F(Detach, PageWithoutAWindowStaysInTheBarAndIsNotCountedDetached) {
    Open(1001);
    // A page whose plug-in made no window.
    ASSERT_TRUE(ui_->Activate(1002, -1));
    ASSERT_TRUE(bar_.FindTab(1002));
    // Called directly, without a drag: with no window to move, the page must stay current, its tab
    // must stay opened and no floating window may be made.
    bar_.Detach(1002);
    EXPECT_EQ(bar_.LastDetached(), nullptr);
    EXPECT_TRUE(ui_->DetachedIds().empty());
    EXPECT_EQ(ui_->CurrentId(), 1002);
    ASSERT_FALSE(bar_.OpenedTabs().empty());
    EXPECT_EQ(bar_.OpenedTabs().back()->GetDlgCtrlID(), 1002);
}

TEST_F(Detach, HomePageNeverDetaches) {
    // Detach itself refuses the home page, so no drag is needed to show it.
    bar_.Detach(PlugInIds::kHome);
    EXPECT_EQ(bar_.LastDetached(), nullptr);
    EXPECT_TRUE(ui_->DetachedIds().empty());
}

}  // namespace detach_test
