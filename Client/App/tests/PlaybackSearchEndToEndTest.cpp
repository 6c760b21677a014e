// The playback page's search as the operator uses it, in the client against the test platform:
// two cameras ticked by a click on their boxes, the day of the latest recordings typed into the
// start picker, the query button, the record bars of both windows; a click on each bar plays
// its window, and every play is one call at the platform, a seek on a bar the next one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Client/App/TavrinApp.h"
#include "Client/App/tests/AppTestSupport.h"
#include "Client/App/tests/EndToEndSupport.h"
#include "Client/Host/PlugInInterface.h"
#include "Client/Host/UIManager.h"
#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/Pointer.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "Testing/Platform/TestPlatform.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/Tree/CustomTreeCtrl.h"
#include "plugins/Rewa/Bars/DlgPlaybackFloatBar.h"
#include "plugins/Rewa/Query/DlgRecordGeneralQuery.h"
#include "plugins/Rewa/Records/RecordInfoSlider.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/PlaybackChildWnd.h"

namespace playback_search_end_to_end_test {

constexpr const char* kInner = "KV_PLAYBACK_SEARCH_E2E_INNER";
constexpr const char* kDome = "34020000001320000001";
constexpr const char* kGateName = "东门入口";
constexpr const char* kDomeName = "周界球机";
constexpr int kSearchRight = 3;
constexpr int kPlaybackRight = 5;
constexpr int kWaitMs = 30000;
// The bars' colours of scheduled, alarm and other recordings.
constexpr COLORREF kScheduledColour = RGB(59, 151, 255);
constexpr COLORREF kAlarmColour = RGB(206, 7, 7);
constexpr COLORREF kOtherColour = RGB(103, 121, 254);

template <typename T>
T* Found(const char* className, bool (*match)(T&, int), int key) {
    for (QWidget* widget : QApplication::allWidgets()) {
        CWnd* wnd = CWnd::FromWidget(widget);
        if (wnd == nullptr || GetRuntimeClassName(wnd) != className) continue;
        if (match(*static_cast<T*>(wnd), key)) return static_cast<T*>(wnd);
    }
    return nullptr;
}

CPlayBackVideoWnd* Window(int number) {
    return Found<CPlayBackVideoWnd>(
        "CPlayBackVideoWnd", [](CPlayBackVideoWnd& w, int n) { return w.GetWndNumber() == n; },
        number);
}

CRecordInfoSlider* Slider(int number) {
    return Found<CRecordInfoSlider>(
        "CRecordInfoSlider", [](CRecordInfoSlider& s, int n) { return s.GetWindowIndex() == n; },
        number);
}

CDlgRecordGeneralQuery* Query() {
    return Found<CDlgRecordGeneralQuery>(
        "CDlgRecordGeneralQuery",
        [](CDlgRecordGeneralQuery& q, int) { return q.IsWindowVisible() != FALSE; }, 0);
}

// The operator opens the departments above the item with their buttons and ticks it with a
// click on its box.
bool Tick(CCustomTreeCtrl& tree, HTREEITEM item) {
    std::vector<HTREEITEM> above;
    for (HTREEITEM a = tree.GetParentItem(item); a != 0; a = tree.GetParentItem(a))
        above.insert(above.begin(), a);
    for (HTREEITEM a : above) {
        if (tree.GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED) continue;
        tree.EnsureVisible(a);
        const CRect button = tree.ButtonImageRect(a);
        if (button.IsRectEmpty()) return false;
        kvtest::Click(tree, QPoint(static_cast<int>(button.left + button.right) / 2,
                                   static_cast<int>(button.top + button.bottom) / 2));
        if (!(tree.GetItemState(a, TVIS_EXPANDED) & TVIS_EXPANDED)) return false;
    }
    tree.EnsureVisible(item);
    const CRect box = tree.CheckBoxRect(item);
    if (box.IsRectEmpty()) return false;
    kvtest::Click(tree, QPoint(static_cast<int>(box.left + box.right) / 2,
                               static_cast<int>(box.top + box.bottom) / 2));
    return tree.GetCheck(item) != FALSE;
}

// A click on the year of the picker, then the day typed field after field.
void TypeDay(CDateTimeCtrl& picker, const std::string& digits) {
    QWidget* w = picker.GetQWidget();
    kvtest::Click(picker, QPoint(12, w->height() / 2));
    kvtest::Type(picker, digits);
}

// The day of the platform's latest recordings as the picker shows it: today, or yesterday while
// today's first half hour is not over.
std::string LatestRecordedDay(std::string* digits) {
    const time_t at = std::time(nullptr) - 30 * 60;
    struct tm local {};
    localtime_r(&at, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &local);
    *digits = text;
    std::strftime(text, sizeof text, "%Y/%m/%d", &local);
    return text;
}

// The columns of the bar's middle row painted in a recording's colour, as the operator sees
// them; the x of the n-th such column.
int RecordingX(CRecordInfoSlider& slider, double at) {
    const QImage shot = uitest::Grab(slider);
    std::vector<int> xs;
    const int y = shot.height() / 2;
    for (int x = CRecordInfoSlider::kLabelLineX + 2; x < shot.width(); ++x) {
        const COLORREF c = uitest::PixelAt(shot, x, y);
        if (c == kScheduledColour || c == kAlarmColour || c == kOtherColour) xs.push_back(x);
    }
    if (xs.empty()) return -1;
    return xs[static_cast<size_t>(at * static_cast<double>(xs.size() - 1))];
}

// The tree's texts in order, for a failed wait.
std::string Outline(const CTreeCtrl& tree) {
    std::string text;
    for (HTREEITEM item = tree.GetRootItem(); item != 0;) {
        text += tree.GetItemText(item) + "; ";
        HTREEITEM next = tree.GetChildItem(item);
        for (HTREEITEM up = item; next == 0 && up != 0; up = tree.GetParentItem(up))
            next = tree.GetNextSiblingItem(up);
        item = next;
    }
    return text;
}

std::string Asked(kvtest::TestPlatform& platform) {
    std::string text;
    for (const kvtest::ReceivedRequest& r : platform.Requests())
        text += r.cmdType +
                (r.cmdType == "RecordInfo" ? "/" + std::to_string(r.status) + " " + r.body
                                           : std::string()) +
                " ";
    return text;
}

int Invites(kvtest::TestPlatform& platform) {
    int count = 0;
    for (const kvtest::ReceivedRequest& r : platform.Requests()) count += r.method == "INVITE";
    return count;
}

bool ClickBarButton(CPlayBackVideoWnd& window, UINT id) {
    kvtest::Mouse(*window.Surface(), QEvent::MouseMove, QPoint(30, 30));
    CWnd* bar = window.FloatBar();
    CWnd* button = bar != nullptr ? bar->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (button == nullptr || !bar->IsWindowVisible() || !button->IsWindowVisible() ||
        !button->IsWindowEnabled())
        return false;
    kvtest::Click(*button, QPoint(5, 5));
    return true;
}

TEST(PlaybackSearchEndToEnd, TwoTickedCamerasPlayInTwoWindowsWithOneCallPerPlay) {
    if (std::getenv(kInner) != nullptr) GTEST_SKIP() << "the inner run plays";
    apptest::ExpectInnerRunPasses("PlaybackSearchEndToEnd", kInner, "PlaybackSearchEndToEnd.Inner*",
                                  {"Rewa.plx"});
}

TEST(PlaybackSearchEndToEnd, InnerRun) {
    if (std::getenv(kInner) == nullptr) GTEST_SKIP() << "run by the outer test";
    kvtest::PlatformOptions platformOptions = apptest::AutoLoginPlatformOptions();
    // Half-hour recordings of every camera up to now, each played for its whole span.
    platformOptions.recentRecordDays = 2;
    platformOptions.playbackSpansOffer = true;
    platformOptions.pace = 1.0 / 16;
    kvtest::TestPlatform platform(platformOptions);
    ASSERT_TRUE(apptest::StartForAutoLogin(platform));

    apptest::FolderClient client;
    ASSERT_TRUE(client.app.InitInstance());
    for (const std::string& box : client.answers.boxes) ADD_FAILURE() << "message box: " << box;
    ASSERT_TRUE(apptest::WaitForRights(apptest::kGateCamera, {kSearchRight, kPlaybackRight}));
    ASSERT_TRUE(apptest::WaitForRights(kDome, {kSearchRight, kPlaybackRight}));

    ASSERT_TRUE(CUIManager::GetInstance()->Activate(PlugInIds::kPlayback, -1));
    CCustomTreeCtrl* tree = nullptr;
    HTREEITEM gate = 0, dome = 0;
    ASSERT_TRUE(apptest::WaitForTree(
        "CDlgPlaybackGroup",
        [&](CCustomTreeCtrl& t) {
            gate = apptest::FindItem(t, kGateName);
            dome = apptest::FindItem(t, kDomeName);
            return gate != 0 && dome != 0;
        },
        &tree, kWaitMs))
        << Outline(*tree);
    ASSERT_TRUE(Tick(*tree, gate));
    ASSERT_TRUE(Tick(*tree, dome));

    // The client's own start-up queries are over, as when an operator sits down to search.
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return Asked(platform).find("AssetCatalog") != std::string::npos; }, kWaitMs))
        << Asked(platform);
    CDlgRecordGeneralQuery* query = nullptr;
    ASSERT_TRUE(uitest::WaitFor([&] { return (query = Query()) != nullptr; }, kWaitMs));
    std::string digits;
    const std::string day = LatestRecordedDay(&digits);
    TypeDay(query->StartDay(), digits);
    ASSERT_EQ(query->StartDay().GetWindowText(), day);
    query->Location().SetCurSel(0);
    kvtest::Click(query->QueryButton(), query->QueryButton().GetQWidget()->rect().center());

    // The cameras take windows 1 and 2 in tree order; each bar shows its recordings.
    CRecordInfoSlider* first = nullptr;
    CRecordInfoSlider* second = nullptr;
    std::string tips;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            if (query->InfoTip() != nullptr && !query->InfoTip()->GetText().empty() &&
                tips.find(query->InfoTip()->GetText()) == std::string::npos)
                tips += query->InfoTip()->GetText() + " | ";
            first = Slider(1);
            second = Slider(2);
            return first != nullptr && second != nullptr && !first->Marks().empty() &&
                   !second->Marks().empty() && RecordingX(*first, 0.5) > 0 &&
                   RecordingX(*second, 0.5) > 0;
        },
        kWaitMs))
        << "marks " << (first != nullptr ? first->Marks().size() : 0u) << ", "
        << (second != nullptr ? second->Marks().size() : 0u) << "; tip " << tips << "; checks "
        << tree->GetCheck(gate) << tree->GetCheck(dome) << "; pending " << query->PendingQueries()
        << "; asked " << Asked(platform);
    EXPECT_EQ(Invites(platform), 0) << "nothing plays before a bar is clicked";

    // A click on each bar plays its window: one call each.
    kvtest::Click(*first, QPoint(RecordingX(*first, 0.2), first->GetQWidget()->height() / 2));
    ASSERT_TRUE(uitest::WaitFor([&] { return !first->IsPlayHeld(); }, kWaitMs));
    kvtest::Click(*second, QPoint(RecordingX(*second, 0.2), second->GetQWidget()->height() / 2));
    CPlayBackVideoWnd* one = Window(1);
    CPlayBackVideoWnd* two = Window(2);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_TRUE(uitest::WaitFor([&] { return one->IsActive() && two->IsActive(); }, kWaitMs));
    EXPECT_TRUE(platform.WaitForStreams(
        [](const std::vector<kvtest::StreamInfo>& streams) { return streams.size() == 2; },
        std::chrono::milliseconds(kWaitMs)));
    EXPECT_EQ(Invites(platform), 2);

    // Pause and faster on the first window are controls of its call, not new calls.
    ASSERT_TRUE(ClickBarButton(*one, CDlgPlaybackFloatBar::kPause));
    EXPECT_TRUE(uitest::WaitFor([&] { return one->IsPaused(); }, kWaitMs));
    ASSERT_TRUE(ClickBarButton(*one, CDlgPlaybackFloatBar::kPlay));
    ASSERT_TRUE(ClickBarButton(*one, CDlgPlaybackFloatBar::kFaster));
    EXPECT_FLOAT_EQ(one->GetSpeed(), 2.0f);
    EXPECT_EQ(Invites(platform), 2);

    // A seek on the first bar is the next play of that window: one more call, and the window
    // plays again; the second window plays on.
    ASSERT_TRUE(uitest::WaitFor([&] { return !first->IsPlayHeld(); }, kWaitMs));
    kvtest::Click(*first, QPoint(RecordingX(*first, 0.7), first->GetQWidget()->height() / 2));
    ASSERT_TRUE(uitest::WaitFor([&] { return one->IsActive(); }, kWaitMs));
    EXPECT_EQ(Invites(platform), 3);
    EXPECT_TRUE(two->IsPlaying());

    apptest::ExitClient(client.app);
    platform.Stop();
}

}  // namespace playback_search_end_to_end_test
