// The resource gauges: the arithmetic as tables, and the gauges on the panel against what the
// kernel reports of this process over the same interval.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Lumet/Bars/DlgInfoShow.h"
#include "plugins/Lumet/Bars/ProcessUsage.h"

namespace resource_gauges_test {

constexpr uint64_t kSecond = 10000000;  // in 100 ns
constexpr uint64_t kGiB = 1024ull * 1024 * 1024;

TEST(ResourceGaugesTest, TheFillIsTheWidthTimesThePercentTruncated) {
    const struct {
        int width, percent, fill;
    } cases[] = {{109, 50, 54}, {109, 0, 0}, {109, -1, 0}, {109, 100, 109}, {109, 1, 1}, {0, 50, 0}};
    for (const auto& c : cases) EXPECT_EQ(lumet::GaugeFillWidth(c.width, c.percent), c.fill);
}

// Each call passes the process's processor time, the wall clock and the processor count. The share
// is the growth of the first over the growth of the second, divided by the processors, so the
// sampler has to keep both readings from call to call.
TEST(ResourceGaugesTest, TheProcessorShareIsPrimedOnceAndRoundedOverTheProcessors) {
    lumet::CpuUsageSampler sampler;
    // There is no earlier reading to subtract, so the result is -1 and not a share counted from
    // zero.
    EXPECT_EQ(sampler.Sample(5 * kSecond, 100 * kSecond, 4), -1);  // primes
    // One of four processors busy for a second.
    EXPECT_EQ(sampler.Sample(6 * kSecond, 101 * kSecond, 4), 25);
    // The same wall-clock count: nothing changes, the next interval counts from before it.
    EXPECT_EQ(sampler.Sample(7 * kSecond, 101 * kSecond, 4), -1);
    // The process count goes from 6 to 8 s while the wall clock goes from 101 to 102 s: 2 / 1 / 4
    // is 50 %. Had the call without wall-clock progress stored its 7 s, this would come out as 25.
    EXPECT_EQ(sampler.Sample(8 * kSecond, 102 * kSecond, 4), 50);
    // Rounded: a third of one processor is 33, two thirds 67.
    lumet::CpuUsageSampler one;
    one.Sample(1, kSecond, 1);
    // The growth is 3333333 units of 10000000, or 33.3 %. The next interval adds 6666666, or 66.7
    // %, which truncation would turn into 66.
    EXPECT_EQ(one.Sample(1 + kSecond / 3, 2 * kSecond, 1), 33);
    EXPECT_EQ(one.Sample(1 + kSecond / 3 + 2 * kSecond / 3, 3 * kSecond, 1), 67);
}

// Unlike the processor share, this one is truncated: 3 of 8 GiB is 37.5 % and gives 37, and 300
// MiB of 64 GiB is under half a percent and gives 0. A total of 0 gives 0 instead of a division by
// zero.
TEST(ResourceGaugesTest, MemorySharesHold64BitTotals) {
    EXPECT_EQ(lumet::MemoryPercent(3 * kGiB, 8 * kGiB), 37);
    EXPECT_EQ(lumet::MemoryPercent(6 * kGiB, 6 * kGiB), 100);
    EXPECT_EQ(lumet::MemoryPercent(300ull * 1024 * 1024, 64 * kGiB), 0);
    EXPECT_EQ(lumet::MemoryPercent(12 * kGiB, 16 * kGiB), 75);
    EXPECT_EQ(lumet::MemoryPercent(1, 0), 0);
}

// A client of 124 MiB on a machine of 24 GiB shows against the 32-bit count, not 0 %.
TEST(ResourceGaugesTest, TheMemoryGaugeCountsTheMachineIn32Bits) {
    // Totals of 4 GiB and more are held at 4294967295, not wrapped. For 24 GiB the share is
    // 130023424 * 100 / 4294967295, which is 3.03 and gives 3; wrapping would leave a total of 0
    // and so 0 %. Smaller totals pass unchanged, as 1 of 2 GiB shows with 50.
    const struct {
        uint64_t physical, used;
        int percent;
    } cases[] = {{24 * kGiB, 124ull * 1024 * 1024, 3}, {2 * kGiB, 1 * kGiB, 50},
                 {4 * kGiB, 2 * kGiB, 50}, {4 * kGiB - 1, 4 * kGiB - 1, 100}, {0, 5, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(lumet::MemoryPercent(c.used, lumet::GaugeMemoryTotal(c.physical)), c.percent)
            << c.physical << " " << c.used;
    }
}

// utime + stime of /proc/self/stat, in clock ticks.
uint64_t StatTicks() {
    std::ifstream file("/proc/self/stat");
    std::string line;
    std::getline(file, line);
    // The second field is the program name in parentheses and may itself hold spaces or
    // parentheses, so the line is cut at the last ')'. The 2 skips that character and the space
    // after it.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    uint64_t utime = 0, stime = 0;
    // Counting starts at 3 because the process number and the name were cut off above; the user
    // time is field 14 and the system time field 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return utime + stime;
}

double WallSeconds() {
    timespec now{};
    // The callers use only the difference of two readings; the fraction is kept because the
    // interval can be about a second long.
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// A field of a "name: value kB" file, in bytes.
uint64_t KernelKb(const char* path, const std::string& name) {
    std::ifstream file(path);
    std::string line;
    // The match has to start at column 0 and include the colon, so that a longer name with the
    // same beginning is not taken. The number parser skips the blanks before the value and stops
    // at " kB". A missing file or field gives 0.
    while (std::getline(file, line))
        if (line.rfind(name + ":", 0) == 0) return std::stoull(line.substr(name.size() + 1)) * 1024;
    return 0;
}

class ResourceGaugesPanelTest : public ::testing::Test {
protected:
    // Manual timers and the sampling reset come before the panel is made: its gauges then tick
    // only through AdvanceTimers, and the first tick primes the sampler whatever an earlier test
    // left in it.
    void SetUp() override {
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", "Nocta");
        ASSERT_NE(skin_, 0);
        SkinXml::GetInstance()->SetSkinModule(skin_);
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        kvui::test::UseManualTimers(true);
        lumet::test::ResetCpuUsageSampling();
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, 400, 100)));
        panel_.SetSkinModule(skin_);
        ASSERT_TRUE(panel_.Create(&host_));
        panel_.MoveWindow(0, 0, 152, 42);
        panel_.ShowWindow(SW_SHOW);
        host_.ShowWindow(SW_SHOW);
    }
    // The windows go first, while their skin is still loaded, and the style sheet is cleared
    // before the library it came from is freed.
    void TearDown() override {
        panel_.DestroyWindow();
        host_.DestroyWindow();
        kvui::test::UseManualTimers(false);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(skin_);
    }
    // Window rectangles are in screen coordinates; converted to the panel's own, they do not
    // depend on where the host popup stands.
    CRect InPanel(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        panel_.ScreenToClient(&r);
        return r;
    }

    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    CDlgInfoShow panel_;
};

// Both gauges are 147 - 38 = 109 wide, the width used in the fill table.
TEST_F(ResourceGaugesPanelTest, ThePanelHoldsTheCaptionsBesideTheirGauges) {
    EXPECT_EQ(InPanel(panel_.CpuCaption()), CRect(5, 3, 35, 17));
    EXPECT_EQ(InPanel(panel_.CpuGauge()), CRect(38, 3, 147, 17));
    EXPECT_EQ(InPanel(panel_.MemCaption()), CRect(5, 20, 35, 34));
    EXPECT_EQ(InPanel(panel_.MemGauge()), CRect(38, 20, 147, 34));
    EXPECT_EQ(panel_.CpuCaption().GetText(), "CPU:");
    EXPECT_EQ(panel_.MemCaption().GetText(), "内存:");
    EXPECT_EQ(panel_.CpuGauge().GetDlgCtrlID(), 2100);
    EXPECT_EQ(panel_.MemGauge().GetDlgCtrlID(), 2101);
    EXPECT_EQ(panel_.CpuGauge().ToolTip().GetText(), "CPU利用率");
    EXPECT_EQ(panel_.MemGauge().ToolTip().GetText(), "内存利用率");
    EXPECT_EQ(panel_.MemGauge().ToolTip().GetInitialDelay(), 1000);
    EXPECT_EQ(panel_.CpuGauge().ToolTip().GetInitialDelay(), -1) << "Qt's own";
    // Qt's own wake-up does not show the memory tip before its second.
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), panel_.MemGauge().GetQWidget()->mapToGlobal(QPoint(2, 2)));
    // A true result means that the gauge took the event itself, so Qt's default handling does not
    // put up the tip.
    EXPECT_TRUE(QCoreApplication::sendEvent(panel_.MemGauge().GetQWidget(), &help));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(ResourceGaugesPanelTest, TheCpuGaugeShowsNothingOnItsFirstTickThenTheKernelsShare) {
    std::atomic<bool> stop{false};
    // One processor is kept busy, so that the share stands clear of zero. The flag orders no other
    // data, so relaxed reads are enough.
    std::thread spinner([&] {
        while (!stop.load(std::memory_order_relaxed)) {
        }
    });
    kvui::test::AdvanceTimers(CUsgesGauge::kTickMs);
    // Read right after the tick, so that the kernel's interval begins where the gauge's does; the
    // second pair below follows its tick in the same way.
    const uint64_t ticks0 = StatTicks();
    const double wall0 = WallSeconds();
    EXPECT_EQ(panel_.CpuGauge().Value(), -1);
    EXPECT_EQ(panel_.CpuGauge().DrawnPercent(), 0);
    // Long enough for the kernel's tick counts to carry the share.
    const long hz = sysconf(_SC_CLK_TCK);
    // As many ticks as there are in a second, so one full second of processor time has been used,
    // whatever the tick rate.
    ASSERT_TRUE(uitest::WaitFor([&] { return StatTicks() >= ticks0 + static_cast<uint64_t>(hz); }));
    kvui::test::AdvanceTimers(CUsgesGauge::kTickMs);
    const uint64_t ticks1 = StatTicks();
    const double wall1 = WallSeconds();
    stop = true;
    spinner.join();
    const double cpus = static_cast<double>(sysconf(_SC_NPROCESSORS_ONLN));
    // With one thread busy throughout on four processors this is 100 * 1 / 1 / 4 = 25.
    const double expected =
        100.0 * (static_cast<double>(ticks1 - ticks0) / hz) / (wall1 - wall0) / cpus;
    EXPECT_NEAR(panel_.CpuGauge().Value(), expected, 10.0);
    // With more than ten processors one busy thread is worth less than the tolerance of 10, so the
    // comparison above would also accept 0 or -1.
    EXPECT_GT(panel_.CpuGauge().Value(), 0);
}

TEST_F(ResourceGaugesPanelTest, TheMemoryGaugeIsTheResidentSetOverThePhysicalMemory) {
    // Some memory of our own, touched, so that the share is not only the program's.
    std::string ballast(64 * 1024 * 1024, 'x');
    // One tick is enough here: the share is a level and not a difference, so nothing has to be
    // primed.
    kvui::test::AdvanceTimers(CUsgesGauge::kTickMs);
    const int shown = panel_.MemGauge().DrawnPercent();
    const uint64_t rss = KernelKb("/proc/self/status", "VmRSS");
    const uint64_t total = KernelKb("/proc/meminfo", "MemTotal");
    ASSERT_GT(total, 0u);
    // Bytes, counted in 32 bits.
    const double counted = std::min<double>(static_cast<double>(total), 4294967295.0);
    // The gauge shows whole percents and the resident set can move between the two readings, hence
    // the tolerance of one point.
    EXPECT_NEAR(shown, static_cast<double>(rss) * 100.0 / counted, 1.0);
    // Reading the string after the measurement keeps its memory in use until then.
    EXPECT_EQ(ballast.back(), 'x');
    uint64_t bytes = 0;
    ASSERT_TRUE(lumet::ReadMemoryTotal(&bytes));
    EXPECT_NEAR(static_cast<double>(bytes), static_cast<double>(total), 0.01 * total);
}

}  // namespace resource_gauges_test
