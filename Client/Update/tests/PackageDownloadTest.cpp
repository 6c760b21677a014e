// Package downloads from a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "Client/Update/PackageDownload.h"
#include "Client/Update/tests/UpdateFolder.h"

namespace package_download_test {

using kvupdate::PackageDownload;
using Outcome = kvupdate::PackageDownload::Outcome;

// A missing file reads as an empty text, so a comparison with expected content fails instead of
// throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Records what the callbacks of a download report. They store under lock_ and notify changed_, and
// the Wait methods block on that for at most 20 seconds, so a download that never reports fails an
// assertion instead of holding up the test.
class PackageDownloadTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps googletest from running the test body, so no test starts
    // without a port to connect to.
    void SetUp() override { ASSERT_GT(folder_.Peer().Port(), 0); }

    void Start(const std::string& path) {
        ASSERT_TRUE(download_.Start(
            folder_.Peer().Url(path), target_,
            [this](int percent) {
                std::lock_guard<std::mutex> hold(lock_);
                percents_.push_back(percent);
                changed_.notify_all();
            },
            [this](Outcome outcome, const std::string& failure) {
                // Everything about the end is stored under one hold of the lock, so a waiter that
                // sees ended_ also sees the outcome and the failure text that belong to it.
                std::lock_guard<std::mutex> hold(lock_);
                outcome_ = outcome;
                outcomes_.push_back(outcome);
                failure_ = failure;
                ended_ = true;
                changed_.notify_all();
            }));
    }
    // ended_ stays set after the first end, so a test with a second run must clear it before
    // waiting again or use WaitEnds.
    bool WaitEnd() {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(20), [this] { return ended_; });
    }
    // Counts the ends of all runs in the test, since outcomes_ is never cleared.
    bool WaitEnds(size_t count) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(20),
                                 [&] { return outcomes_.size() >= count; });
    }
    bool WaitPercent(int atLeast) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(20), [&] {
            return !percents_.empty() && percents_.back() >= atLeast;
        });
    }

    kvupdatetest::UpdateFolder folder_;
    // Initialised from folder_, which therefore has to be declared above it.
    std::string target_ = folder_.File("Setup.exe");
    PackageDownload download_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<int> percents_;  // guarded by lock_
    // Starts as a failure, so that a test expecting success cannot pass on the initial value.
    Outcome outcome_ = Outcome::kFailed;  // guarded by lock_
    std::vector<Outcome> outcomes_;  // guarded by lock_
    std::string failure_;  // guarded by lock_
    bool ended_ = false;  // guarded by lock_
};

TEST_F(PackageDownloadTest, CompleteBodyBecomesTheTargetWithWholePercentSteps) {
    // The size is no multiple of 100, so the percentages need rounding, and the 251-byte pattern
    // does not line up with power-of-two buffers: a block lost, repeated or out of place would
    // change the content.
    std::string body(1000003, '\0');
    for (size_t i = 0; i < body.size(); ++i) body[i] = char(i % 251);
    folder_.Peer().Put("pkg/Setup.exe", body);
    folder_.Peer().Put("pkg/Setup.exe.sig", std::string(64, 's'));
    Start("/pkg/Setup.exe");
    ASSERT_TRUE(WaitEnd());
    // The results are read without lock_ from here on, which relies on the end being the last
    // callback of a run.
    EXPECT_EQ(outcome_, Outcome::kSucceeded);
    EXPECT_EQ(ReadFile(target_), body);
    EXPECT_FALSE(kvtest::FileExists(target_ + ".part"));
    EXPECT_EQ(ReadFile(target_ + ".sig"), std::string(64, 's'));
    ASSERT_FALSE(percents_.empty());
    EXPECT_EQ(percents_.back(), 100);
    // Strictly rising: no percentage comes twice and none goes back.
    for (size_t i = 1; i < percents_.size(); ++i) EXPECT_GT(percents_[i], percents_[i - 1]);
}

TEST_F(PackageDownloadTest, TruncatedBodyIsNoSuccess) {
    folder_.Peer().Put("Setup.exe", std::string(200000, 'p'));
    // A file already at the target shows whether a failed run leaves it alone.
    std::ofstream(target_) << "older package";
    Start("/truncated/Setup.exe");
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(outcome_, Outcome::kFailed);
    EXPECT_EQ(failure_, "读取文件异常\n");
    EXPECT_EQ(ReadFile(target_), "older package");
    // Half of the 200000 bytes arrived, and they stay in the part file rather than at the target.
    EXPECT_EQ(ReadFile(target_ + ".part").size(), 100000u);
}

// Without a length there is nothing to work out a percentage from or to check the end against, so
// the run must fail even though a body is on offer.
TEST_F(PackageDownloadTest, AnswerWithoutLengthFails) {
    folder_.Peer().Put("Setup.exe", std::string(5000, 'c'));
    Start("/chunked/Setup.exe");
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(outcome_, Outcome::kFailed);
    EXPECT_EQ(failure_, "开始下载，无法获得更新文件大小\n");
    EXPECT_FALSE(kvtest::FileExists(target_));
}

TEST_F(PackageDownloadTest, MissingPackageFails) {
    Start("/pkg/none.exe");
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(outcome_, Outcome::kFailed);
    EXPECT_EQ(failure_, "开始下载，HTTP访问文件错误\n");
}

TEST_F(PackageDownloadTest, StopEndsTheDownloadAndKeepsThePart) {
    folder_.Peer().Put("Setup.exe", std::string(400 * 1024, 'z'));
    Start("/slow/Setup.exe");
    // Waiting for the first percent makes sure that data has arrived, so the stop falls in the
    // middle of the transfer and a part file exists.
    ASSERT_TRUE(WaitPercent(1));
    download_.Stop();
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(outcome_, Outcome::kStopped);
    EXPECT_FALSE(download_.IsRunning());
    EXPECT_FALSE(kvtest::FileExists(target_));
    EXPECT_TRUE(kvtest::FileExists(target_ + ".part"));
    // Had the whole body come in before the stop, this would be 100 and the test would prove
    // nothing about stopping.
    EXPECT_LT(percents_.back(), 100);
}

TEST_F(PackageDownloadTest, StoppedDownloadCanStartAgain) {
    folder_.Peer().Put("Setup.exe", std::string(300 * 1024, 'a'));
    Start("/slow/Setup.exe");
    ASSERT_TRUE(WaitPercent(1));
    download_.Stop();
    ASSERT_TRUE(WaitEnd());
    // Left set, this would let the second WaitEnd return at once with the outcome of the stopped
    // run.
    ended_ = false;
    percents_.clear();
    Start("/Setup.exe");
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(outcome_, Outcome::kSucceeded);
    // The exact size shows that what the stopped run left in the part file was not added to the
    // new package.
    EXPECT_EQ(ReadFile(target_).size(), 300u * 1024);
}

// RequestStop is followed at once by Start, which must succeed although the first run may still be
// ending. Both runs report to the same callbacks, so the order in outcomes_ shows that the stopped
// one ended before the new one succeeded.
TEST_F(PackageDownloadTest, ADownloadStartedRightAfterAStopRequestWaitsForTheStoppedOne) {
    folder_.Peer().Put("Setup.exe", std::string(300 * 1024, 'b'));
    Start("/slow/Setup.exe");
    ASSERT_TRUE(WaitPercent(1));
    download_.RequestStop();
    Start("/Setup.exe");
    ASSERT_TRUE(WaitEnds(2));
    EXPECT_EQ(outcomes_, (std::vector<Outcome>{Outcome::kStopped, Outcome::kSucceeded}));
    EXPECT_EQ(ReadFile(target_).size(), 300u * 1024);
}

TEST_F(PackageDownloadTest, DestructionStopsARunningDownload) {
    // With 2 MiB from the slow path, the transfer should be far from done at its first percent, so
    // leaving the block destroys a download that is still running.
    folder_.Peer().Put("Setup.exe", std::string(2 * 1024 * 1024, 'z'));
    {
        PackageDownload download;
        std::mutex m;
        std::condition_variable cv;
        bool started = false;
        ASSERT_TRUE(download.Start(
            folder_.Peer().Url("/slow/Setup.exe"), target_,
            [&](int) {
                std::lock_guard<std::mutex> hold(m);
                started = true;
                cv.notify_all();
            },
            nullptr));
        std::unique_lock<std::mutex> hold(m);
        // Progress is the only sign of life here, since no end callback is given.
        ASSERT_TRUE(cv.wait_for(hold, std::chrono::seconds(20), [&] { return started; }));
    }
    // The run ended with the object: no complete package turned up at the target.
    EXPECT_FALSE(kvtest::FileExists(target_));
}

}  // namespace package_download_test
