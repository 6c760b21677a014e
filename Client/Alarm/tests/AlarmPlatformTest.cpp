// Alarm notices of the test platform (a second SIP stack on loopback) reach the alarm bar
// through the real business manager, one at a time and as a storm.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <thread>

#include "Business/tests/support/PlatformSession.h"
#include "Client/Alarm/DlgAlarmEvent.h"
#include "Client/Alarm/tests/AlarmTestSupport.h"
#include "Testing/Platform/TestPlatform.h"

namespace alarm_platform_test {

constexpr const char* kUser = "34020000002220000003";
constexpr const char* kPassword = "secret";
// The platform sends this camera both as the alarm source and as the linked camera.
constexpr const char* kCamera = "34020000001310000001";

class AlarmFromPlatform : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Set before the login and taken back after the logout. Only a pointer is handed over, so
        // factory_ has to outlive the session.
        SetNetInterfaceFactory(&factory_);
        kvtest::PlatformOptions options;
        // The platform copies no account in later: the user has to be in the options before it is
        // built, or the login below has nobody to match.
        options.users[kUser] = kPassword;
        platform_ = std::make_unique<kvtest::TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
        business_ = kvplatformsession::LogIn(platform_->SipPort(), kUser, kPassword);
        ASSERT_NE(business_, nullptr);
        ASSERT_TRUE(frame_.CreatePopup(CRect(0, 0, 1200, 800)));
        ASSERT_TRUE(host_.CreateChild(&frame_, CRect(0, 500, 1200, 716)));
        bar_ = std::make_unique<CDlgAlarmEvent>("/opt/tavrin");
        bar_->SetContext(business_, nullptr);
        ASSERT_TRUE(bar_->Create(skin_, &host_));
        bar_->MoveWindow(CRect(0, 0, 1200, 216));
    }
    void TearDown() override {
        // The bar holds the business pointer, so it goes before the logout. The platform stays up
        // until the session has logged out, and the factory is withdrawn last. bar_ is null when
        // SetUp stopped early, since TearDown runs even then.
        if (bar_) bar_->DestroyWindow();
        bar_.reset();
        kvplatformsession::LogOut(business_);
        platform_.reset();
        SetNetInterfaceFactory(nullptr);
        KitTest::TearDown();
    }
    size_t Rows() const { return bar_->AlarmList().RowCount(); }

    kvplatformsession::ProgramFolderFactory factory_{KV_BIN_DIR};
    std::unique_ptr<kvtest::TestPlatform> platform_;
    // Obtained from LogIn and given back to LogOut; the fixture does not delete it.
    BusinessManager* business_ = nullptr;
    alarmtest::FrameWnd frame_;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgAlarmEvent> bar_;
};

TEST_F(AlarmFromPlatform, NoticeBecomesARowAndAStormLosesNoRow) {
    // Without a client database there is no type table: every type is shown.
    EXPECT_TRUE(bar_->ShowsEveryType());
    bar_->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kAutoPopupOn, BN_CLICKED), 0);
    // 200 is the SIP answer for success.
    ASSERT_EQ(platform_->SendAlarm(kCamera, 3), 200);
    // The row and the pop-up request are awaited together, as one may be there before the other.
    ASSERT_TRUE(uitest::WaitFor([&] { return Rows() == 1 && !frame_.popups.empty(); }, 20000));
    // The notice's linked camera, as the platform sent it.
    EXPECT_EQ(frame_.popups[0]->cameraIds, std::vector<std::string>{kCamera});
    EXPECT_EQ(frame_.popups[0]->alarmTypeName, "移动侦测");
    EXPECT_TRUE(frame_.popups[0]->isAutoPopup);
    bar_->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgAlarmEvent::kAutoPopupOff, BN_CLICKED), 0);
    EXPECT_EQ(bar_->AlarmList().List().GetItemText(0, 1), std::string("东门入口(") + kCamera + ")");
    EXPECT_EQ(bar_->AlarmList().List().GetItemText(0, 2), "移动侦测");
    EXPECT_EQ(bar_->AlarmList().Row(0).sourceId, kCamera);

    constexpr int kNotices = 1000;
    std::atomic<int> sent{0};
    std::atomic<bool> done{false};
    // Sends from a thread of its own, because the GUI thread has to keep processing events for the
    // notices to become rows.
    std::thread storm([&] {
        for (int i = 0; i < kNotices; ++i) {
            // The types go round 1, 2, 3, 4, 1 and so on. Only notices answered with 200 are
            // counted.
            if (platform_->SendAlarm(kCamera, 1 + i % 4) == 200) ++sent;
        }
        // Set after the last send, so sent is final for whoever sees done as true.
        done = true;
    });
    QElapsedTimer deadline;
    deadline.start();
    // Comparing rows alone could end the loop in mid-storm whenever the bar had caught up, so the
    // sender must be done too. The extra 1 is the row from the first notice. A lost row would
    // never let the counts meet, so the loop gives up after 60 seconds.
    while ((!done || Rows() < static_cast<size_t>(1 + sent)) && deadline.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Destroying a std::thread that was not joined ends the program, so this comes before the
    // checks.
    storm.join();
    const qint64 took = deadline.elapsed();
    EXPECT_EQ(sent, kNotices);
    // 1001 rows: the first notice and the 1000 of the storm.
    EXPECT_EQ(Rows(), static_cast<size_t>(1 + kNotices));
    RecordProperty("StormMilliseconds", static_cast<int>(took));
    std::printf("storm of %d notices from the platform in %lld ms, longest batch %lld us\n",
                kNotices, static_cast<long long>(took), bar_->LongestNoticeBatchMicros());
}

}  // namespace alarm_platform_test
