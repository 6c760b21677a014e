// The record bars on the playback page: segment colours and the label column on grabbed
// pixels, a click on a segment playing its window, the hold against a second click, the
// scale and the scrolling of the sixteen rows.
#include "plugins/Rewa/tests/PlaybackPageFixture.h"

#include "Common/Technic/TimeText.h"
#include "Platform/Ui/ManualTimerClock.h"
#include "Platform/Ui/ScrollCodes.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"
#include "plugins/Rewa/Labels/DlgRecordInfo.h"
#include "plugins/Rewa/Records/AxisGeometry.h"
#include "plugins/Rewa/Records/RecordInfoBar.h"

namespace rewa_record_bars_test {

// 2013-05-07 00:00:00 under UTC rules.
constexpr uint32_t kDay = 1367884800;

// The texts of the scale's labels row as a user sees them: in the rows between the date and
// the ticks, the columns holding ink; a text ends where the gap kept between two texts
// follows (a glyph's bearings leave narrower gaps inside one).
struct ScaleText {
    int left, right;  // columns, right exclusive
    int Width() const { return right - left; }
};
std::vector<ScaleText> ScaleTexts(const QImage& shot, COLORREF background) {
    const int bottom = shot.height();
    const auto ink = [&](int x) {
        for (int y = bottom - 16; y <= bottom - 9; ++y)
            if (uitest::PixelAt(shot, x, y) != background) return true;
        return false;
    };
    std::vector<ScaleText> texts;
    int blank = rewa::kScaleTextGap;
    for (int x = 0; x < shot.width(); ++x) {
        if (!ink(x)) {
            ++blank;
            continue;
        }
        if (blank >= rewa::kScaleTextGap) texts.push_back(ScaleText{x, x + 1});
        texts.back().right = x + 1;
        blank = 0;
    }
    return texts;
}

class RecordBarsTest : public rewatest::PlaybackPageTest {
protected:
    void SetUp() override {
        PlaybackPageTest::SetUp();
        TimeAxisManager::GetInstance()->Reset();
        ManualTimerClock::Instance().SetOn(true);
        MakePage(1300, 800);
        axis().SetStartTime(kDay);
        axis().SetZoomLevel(5);
    }
    void TearDown() override {
        PlaybackPageTest::TearDown();
        ManualTimerClock::Instance().SetOn(false);
        TimeAxisManager::GetInstance()->Reset();
    }
    static TimeAxisManager& axis() { return *TimeAxisManager::GetInstance(); }
    CRecordInfoBar& Bar() { return *page_->RecordInfo()->Bar(); }
    CRecordInfoSlider& Slider(int window) { return *Bar().Content()->Slider(window); }
    // The scale of a label bar `width` wide at a level and start, hovered `hover` seconds in
    // (0: none), as painted.
    QImage ScaleShot(int width, int level, uint32_t start, uint32_t hover) {
        CRecordInfoLabelBar& bar = *Bar().LabelBar();
        bar.MoveWindow(0, 0, width, CRecordInfoBar::kLabelBarHeight);
        axis().SetZoomLevel(level);
        axis().SetStartTime(start);
        bar.Scale()->SetHoverSeconds(hover);
        return uitest::Grab(*bar.Scale());
    }
    // Every text whole: none at the scale's edges, every label as wide as the widest but for
    // its digits' shapes (a cut one has lost a glyph), the hover time wider than any; the kept
    // gap at least between two; a blank row between them and the ticks.
    static void ExpectWholeAndApart(const QImage& shot, bool hovered, const std::string& where) {
        const COLORREF background = uitest::PixelAt(shot, 0, shot.height() - 1);
        std::vector<ScaleText> texts = ScaleTexts(shot, background);
        ASSERT_GE(texts.size(), 4u) << where;
        for (const ScaleText& t : texts) {
            EXPECT_GT(t.left, 1) << where;
            EXPECT_LT(t.right, shot.width() - 1) << where;
        }
        std::sort(texts.begin(), texts.end(),
                  [](const ScaleText& a, const ScaleText& b) { return a.Width() < b.Width(); });
        if (hovered) {
            const ScaleText hover = texts.back();
            texts.pop_back();
            EXPECT_GT(hover.Width() * 10, texts.back().Width() * 14)
                << where << ": the hover time at " << hover.left << " is no wider than a label";
            EXPECT_LT(hover.Width(), texts.back().Width() * 2)
                << where << ": the hover time at " << hover.left << " runs into a label";
            for (int x = std::max(0, hover.left - 3); x < std::min(shot.width(), hover.right + 3); ++x)
                for (int y = 0; y < shot.height() - 18; ++y)
                    ASSERT_EQ(uitest::PixelAt(shot, x, y), background)
                        << where << ": the date comes near the hover time at " << x;
        }
        for (const ScaleText& t : texts)
            EXPECT_GE(t.Width(), texts.back().Width() - 4)
                << where << ": a label cut to " << t.Width() << " pixels at " << t.left;
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_EQ(uitest::PixelAt(shot, x, shot.height() - 8), background)
                << where << ": a text touches the ticks at " << x;
    }
    // The x in the slider of a time.
    int XOf(CRecordInfoSlider& slider, uint32_t t) {
        return static_cast<int>(axis().XOfTime(t, slider.TimeArea().left));
    }
};

TEST_F(RecordBarsTest, TheTimeAreaStartsAfterTheScaleMarginsAndRowsScrollUpToTwelve) {
    CRecordInfoSlider& first = Slider(1);
    CRect c;
    first.GetClientRect(&c);
    EXPECT_EQ(c.Height(), 25);
    EXPECT_EQ(first.TimeArea().left, 98);
    EXPECT_EQ(first.TimeArea().right, c.right - 87 + 20);
    CDlgRecordInfoContent& content = *Bar().Content();
    const CRect before = InParent(Slider(13));
    for (int i = 0; i < 20; ++i) content.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(content.GetScrollPos(SB_VERT), 12);
    EXPECT_EQ(InParent(Slider(13)).top, before.top - 12 * 26);
    EXPECT_EQ(InParent(Slider(13)).top, 0);
    content.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(content.GetScrollPos(SB_VERT), 7);
    for (int i = 0; i < 3; ++i) content.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    EXPECT_EQ(content.GetScrollPos(SB_VERT), 0);
    EXPECT_EQ(InParent(Slider(1)).top, 0);
}

TEST_F(RecordBarsTest, ContentScrollStepsFollowTheirTable) {
    const struct {
        UINT code;
        int from, track, to, dy;
    } cases[] = {
        {SB_LINEDOWN, 12, 0, 12, 0},    {SB_LINEUP, 0, 0, 0, 0},       {SB_LINEDOWN, 3, 0, 4, -26},
        {SB_PAGEDOWN, 9, 0, 12, -78},   {SB_PAGEUP, 3, 0, 0, 78},      {SB_PAGEDOWN, 2, 0, 7, -130},
        {SB_THUMBTRACK, 4, 10, 10, -156}, {SB_TOP, 5, 0, 0, 130},      {SB_BOTTOM, 5, 0, 12, -182},
        {SB_ENDSCROLL, 5, 0, 5, 0},
    };
    for (const auto& c : cases) {
        const rewa::ScrollMove m = rewa::ContentScroll(c.code, c.from, c.track);
        EXPECT_EQ(m.position, c.to) << c.code << " from " << c.from;
        EXPECT_EQ(m.dy, c.dy) << c.code << " from " << c.from;
    }
}

TEST_F(RecordBarsTest, SegmentsTakeTheColourOfTheirTypeAndTheLabelColumnHasItsLine) {
    CRecordInfoSlider& slider = Slider(1);
    const uint32_t hour = 3600;
    slider.AddMark(kDay + 1 * hour, kDay + 2 * hour, 1);   // a label
    slider.AddMark(kDay + 3 * hour, kDay + 4 * hour, 4);   // scheduled
    slider.AddMark(kDay + 5 * hour, kDay + 6 * hour, 2);   // alarm
    slider.AddMark(kDay + 7 * hour, kDay + 8 * hour, 6);   // both: alarm
    slider.AddMark(kDay + 10 * hour, kDay + 10 * hour, 4); // one pixel
    const QImage shot = uitest::Grab(slider);
    const int y = slider.TimeArea().top + 5;
    const std::pair<uint32_t, COLORREF> expected[] = {
        {kDay + 1 * hour + 1800, RGB(103, 121, 254)},
        {kDay + 3 * hour + 1800, RGB(59, 151, 255)},
        {kDay + 5 * hour + 1800, RGB(206, 7, 7)},
        {kDay + 7 * hour + 1800, RGB(206, 7, 7)},
    };
    for (const auto& [t, colour] : expected)
        EXPECT_EQ(uitest::PixelAt(shot, XOf(slider, t), y), colour) << t - kDay;
    EXPECT_EQ(uitest::PixelAt(shot, XOf(slider, kDay + 10 * hour), y), RGB(59, 151, 255));
    EXPECT_EQ(uitest::PixelAt(shot, CRecordInfoSlider::kLabelLineX, 12), RGB(0, 0, 0));
    EXPECT_NE(uitest::PixelAt(shot, CRecordInfoSlider::kLabelLineX + 2, 12), RGB(0, 0, 0));
}

TEST_F(RecordBarsTest, AClickInASegmentOfWindowTwelvePlaysFromThatSecondOnAFourByFourGrid) {
    Grid().SetLayoutForCount(4);
    ASSERT_EQ(CDlgPlaybackView::WindowCountOf(Grid().GetLayout()), 4);
    CRecordInfoSlider& slider = Slider(12);
    slider.AddMark(kDay + 8 * 3600, kDay + 9 * 3600, 4);
    const int x = XOf(slider, kDay + 8 * 3600 + 1800);
    const uint32_t clicked = axis().TimeAtX(x, slider.TimeArea().left);
    Click(slider, QPoint(x, 12));
    EXPECT_EQ(CDlgPlaybackView::WindowCountOf(Grid().GetLayout()), 16);
    const FakeCall play = business_.LastCall("StartPlayback");
    ASSERT_EQ(play.Operation, "StartPlayback");
    const auto& request = play.Arg<HLV_DATA_TYPE::RECORD_INFO>(0);
    EXPECT_EQ(HlvTimeToUtc(request.StartTime), static_cast<long>(clicked));
    EXPECT_EQ(HlvTimeToUtc(request.EndTime), static_cast<long>(kDay + 9 * 3600));

    // A second click while the first request holds the row is refused.
    Click(slider, QPoint(x + 5, 12));
    EXPECT_EQ(business_.CallCount("StartPlayback"), 1);
    EXPECT_EQ(slider.InfoTip()->GetText(), "正在请求回放操作，请稍候再操作");
    ManualTimerClock::Instance().Advance(CRecordInfoSlider::kPlayHoldMs);
    Click(slider, QPoint(x + 5, 12));
    EXPECT_EQ(business_.CallCount("StartPlayback"), 2);
}

// The platform takes its time over a play request: the second press of a double-click,
// which Qt delivers before the double-click itself, waits meanwhile and plays nothing more.
TEST_F(RecordBarsTest, ADoubleClickOnASegmentPlaysOnceHoweverLongThePlayTakes) {
    CRecordInfoSlider& slider = Slider(1);
    slider.AddMark(kDay + 8 * 3600, kDay + 9 * 3600, 4);
    const QPoint at(XOf(slider, kDay + 8 * 3600 + 1800), 12);
    business_.duringPlay = [] { ManualTimerClock::Instance().Advance(500); };
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease})
        Mouse(slider, type, at, Qt::LeftButton);
    EXPECT_EQ(business_.CallCount("StartPlayback"), 1);
    business_.duringPlay = nullptr;
    ManualTimerClock::Instance().Advance(CRecordInfoSlider::kPlayHoldMs);
    Click(slider, at);
    EXPECT_EQ(business_.CallCount("StartPlayback"), 2);
}

// A column is painted when a segment covers any of it, while the time at a column is that of
// its left edge: a click on the first painted column of a segment starting inside it, or on
// a segment narrower than a column, plays that segment from its start.
TEST_F(RecordBarsTest, AClickOnEveryPaintedColumnOfASegmentPlaysItAndNextToItNothing) {
    CRecordInfoSlider& slider = Slider(1);
    const int left = slider.TimeArea().left;
    const uint32_t perColumn = static_cast<uint32_t>(axis().PixelsToSeconds(1.0f));
    ASSERT_GE(perColumn, 12u);
    const uint32_t halfHour = axis().TimeAtX(left + 300, left) + perColumn * 2 / 3;
    const uint32_t shortOne = axis().TimeAtX(left + 400, left) + perColumn / 4;
    const struct {
        const char* what;
        uint32_t start, end;
        int column;  // 0: the first painted, 1: the last, -1: the one before the first
        bool plays;
    } cases[] = {
        {"first column", halfHour, halfHour + 1800, 0, true},
        {"last column", halfHour, halfHour + 1800, 1, true},
        {"column before", halfHour, halfHour + 1800, -1, false},
        {"narrower than a column", shortOne, shortOne + perColumn / 2, 0, true},
    };
    for (const auto& c : cases) {
        slider.ClearMarks();
        slider.AddMark(c.start, c.end, 4);
        const QImage shot = uitest::Grab(slider);
        std::vector<int> painted;
        for (int x = left; x < shot.width(); ++x)
            if (uitest::PixelAt(shot, x, 12) == RGB(59, 151, 255)) painted.push_back(x);
        ASSERT_FALSE(painted.empty()) << c.what;
        ASSERT_LT(axis().TimeAtX(painted.front(), left), c.start) << c.what;
        const int x =
            c.column == 0 ? painted.front() : c.column == 1 ? painted.back() : painted.front() - 1;
        const int before = business_.CallCount("StartPlayback");
        Click(slider, QPoint(x, 12));
        ManualTimerClock::Instance().Advance(CRecordInfoSlider::kPlayHoldMs);
        if (!c.plays) {
            EXPECT_EQ(business_.CallCount("StartPlayback"), before) << c.what;
            continue;
        }
        ASSERT_EQ(business_.CallCount("StartPlayback"), before + 1) << c.what;
        // A copy: the call is handed back by value.
        const auto request =
            business_.LastCall("StartPlayback").Arg<HLV_DATA_TYPE::RECORD_INFO>(0);
        const long from = HlvTimeToUtc(request.StartTime);
        EXPECT_EQ(HlvTimeToUtc(request.EndTime), static_cast<long>(c.end)) << c.what;
        if (c.column == 0) {
            EXPECT_EQ(from, static_cast<long>(c.start)) << c.what;
        } else {
            EXPECT_GT(from, static_cast<long>(c.start)) << c.what;
            EXPECT_LT(from, static_cast<long>(c.end)) << c.what;
        }
    }
}

TEST_F(RecordBarsTest, AClickOutsideEverySegmentStartsNothing) {
    CRecordInfoSlider& slider = Slider(2);
    slider.AddMark(kDay + 8 * 3600, kDay + 9 * 3600, 4);
    Click(slider, QPoint(XOf(slider, kDay + 12 * 3600), 12));
    EXPECT_EQ(business_.CallCount("StartPlayback"), 0);
}

TEST_F(RecordBarsTest, DraggingASliderPansTheAxisAndHoverReachesTheScale) {
    CRecordInfoSlider& slider = Slider(1);
    const float tick = axis().GetTickWidth();
    ASSERT_GT(tick, 0.0f);
    Mouse(slider, QEvent::MouseMove, QPoint(300, 10), Qt::NoButton);
    CRecordInfoScale& scale = *Bar().LabelBar()->Scale();
    EXPECT_EQ(scale.GetHoverSeconds(),
              static_cast<uint32_t>(axis().PixelsToSeconds(300.0f - 98.0f)));
    Mouse(slider, QEvent::MouseButtonPress, QPoint(300, 10), Qt::LeftButton);
    EXPECT_EQ(scale.GetHoverSeconds(), 0u);
    Mouse(slider, QEvent::MouseMove, QPoint(320, 10), Qt::LeftButton);
    Mouse(slider, QEvent::MouseButtonRelease, QPoint(320, 10), Qt::LeftButton);
    EXPECT_EQ(axis().GetStartTime(), kDay + axis().PixelsToSeconds(-20.0f));
}

TEST_F(RecordBarsTest, TheZoomButtonsKeepTheCentreAndStopAtTheEnds) {
    CRecordInfoLabelBar& bar = *Bar().LabelBar();
    axis().SetCentreTime(kDay + 12 * 3600);
    Click(bar.Button(CRecordInfoLabelBar::kCompress));
    EXPECT_EQ(axis().GetZoomLevel(), 5);
    Click(bar.Button(CRecordInfoLabelBar::kStretch));
    EXPECT_EQ(axis().GetZoomLevel(), 4);
    EXPECT_EQ(axis().GetCentreTime(), kDay + 12 * 3600);
    Click(bar.Button(CRecordInfoLabelBar::kStepForward));
    EXPECT_EQ(axis().GetCentreTime(), kDay + 13 * 3600);
}

TEST_F(RecordBarsTest, ANarrowScalePaintsAtOnce) {
    CRecordInfoLabelBar& bar = *Bar().LabelBar();
    bar.MoveWindow(0, 0, 88 + 77 + 30, 30);
    CRecordInfoScale& scale = *bar.Scale();
    CRect c;
    scale.GetClientRect(&c);
    ASSERT_EQ(c.Width(), 30);
    EXPECT_FLOAT_EQ(axis().GetTickWidth(), 10.0f / 12.0f);
    EXPECT_FALSE(uitest::Grab(scale).isNull());
}

TEST_F(RecordBarsTest, ResultsFromTheHubFillTheBarsAndCentreTheAxis) {
    std::vector<KvDOMAIN::RecordInfo> records{Record(8, 0, 9, 0), Record(9, 0, 10, 0)};
    records[1].Type = 2;
    page_->OnRecordInfo(1, records);
    ASSERT_EQ(Slider(1).Marks().size(), 2u);
    EXPECT_EQ(Slider(1).Marks()[1].type, 2);
    EXPECT_EQ(axis().GetCentreTime(),
              static_cast<uint32_t>(HlvTimeToUtc(records[0].StartTime) + 3600));
    page_->OnRecordInfoClear();
    EXPECT_EQ(axis().GetStartTime(), 0u);
    EXPECT_TRUE(Slider(1).Marks().empty());
}

// Pages need not come in time order: the axis centres on the middle of what the list covers.
TEST_F(RecordBarsTest, RecordsOutOfOrderCentreTheAxisOnWhatTheyCover) {
    const std::vector<std::vector<KvDOMAIN::RecordInfo>> lists{
        {Record(14, 0, 16, 0), Record(8, 0, 9, 0)},
        {Record(10, 0, 11, 0), Record(8, 0, 16, 0), Record(9, 0, 9, 30)},
        {Record(15, 0, 16, 0), Record(12, 0, 13, 0), Record(8, 0, 8, 10)},
    };
    const auto noon = static_cast<uint32_t>(HlvTimeToUtc(Record(12, 0, 12, 0).StartTime));
    for (size_t i = 0; i < lists.size(); ++i) {
        std::vector<KvDOMAIN::RecordInfo> records = lists[i];
        page_->OnRecordInfo(1, records);
        EXPECT_EQ(axis().GetCentreTime(), noon) << "list " << i;
    }
}

TEST_F(RecordBarsTest, RecordsForWindowsOutsideTheGridAndEmptyListsChangeNothing) {
    CDlgRecordInfoContent& content = *Bar().Content();
    content.SetRecordInfo(3, {Record(8, 0, 9, 0)});
    content.SetRecordInfo(0, {Record(8, 0, 9, 0)});
    content.SetRecordInfo(17, {Record(8, 0, 9, 0)});
    content.SetRecordInfo(3, {});
    EXPECT_EQ(Slider(3).Marks().size(), 1u);
    content.SetRecordMark(3, {});
    EXPECT_TRUE(Slider(3).Marks().empty());
}

TEST_F(RecordBarsTest, ALabelThatDoesNotParseGetsNoSegment) {
    KvDOMAIN::RecordMark good, bad;
    good.StartTime = "2013-05-07 08:00:00";
    good.EndTime = "2013-05-07 08:30:00";
    bad.StartTime = "2013-05-07 08:00";
    bad.EndTime = "2013-02-30 08:30:00";
    Bar().Content()->SetRecordMark(2, {bad, good});
    ASSERT_EQ(Slider(2).Marks().size(), 1u);
    EXPECT_EQ(Slider(2).Marks()[0].type, 0);
    EXPECT_EQ(Slider(2).Marks()[0].start, kDay + 8 * 3600);
}

// The label bar at the page widths of 1024, 1280, 1366 and 1920 pixel screens, at every level
// and starts that put a tick near either end: every tick label whole inside the scale.
TEST_F(RecordBarsTest, TickLabelsStayWholeInsideTheScaleAtThePageWidths) {
    for (int width : {791, 1047, 1133, 1687})
        for (int level = 1; level <= 5; ++level)
            for (uint32_t offset : {0u, 61u, 299u, 1799u, 7199u}) {
                const std::string where = std::to_string(width) + " px, level " +
                                          std::to_string(level) + ", start +" +
                                          std::to_string(offset) + " s";
                ExpectWholeAndApart(ScaleShot(width, level, kDay + offset, 0), false, where);
            }
}

// The hover time at the left end, on a tick's label, beside the centre's date and at the right
// end: whole, apart from every label, the labels near it left out rather than cut.
TEST_F(RecordBarsTest, TheHoverTimeTouchesNoLabelAndNoDate) {
    for (int width : {791, 1687}) {
        for (int halves : {1, 2, 3, 11, 12, 13, 23}) {
            CRecordInfoLabelBar& bar = *Bar().LabelBar();
            bar.MoveWindow(0, 0, width, CRecordInfoBar::kLabelBarHeight);
            const uint32_t hover =
                static_cast<uint32_t>(axis().PixelsToSeconds(axis().GetTickWidth() * halves / 2));
            const std::string where =
                std::to_string(width) + " px, hover at half tick " + std::to_string(halves);
            ExpectWholeAndApart(ScaleShot(width, 5, kDay + 600, hover), true, where);
        }
    }
}

}  // namespace rewa_record_bars_test
