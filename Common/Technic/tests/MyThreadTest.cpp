#include "Common/Technic/MyThread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>

namespace {

// A body that runs until released, then returns its code.
class GatedThread : public MyThread {
public:
    explicit GatedThread(int code) : code_(code) {}
    ~GatedThread() override {
        Release();
        Stop();
    }
    void Arm() {
        std::lock_guard<std::mutex> g(lock_);
        released_ = false;
    }
    void Release() {
        std::lock_guard<std::mutex> g(lock_);
        released_ = true;
        cv_.notify_all();
    }
    std::atomic<int> selfJoin{1}, selfStop{1};
    bool callSelf = false;

protected:
    int Run() override {
        LeaveStartLock();
        if (callSelf) {
            selfJoin = Join();
            selfStop = Stop();
        }
        std::unique_lock<std::mutex> l(lock_);
        cv_.wait(l, [this] { return released_; });
        return code_;
    }

private:
    int code_;
    std::mutex lock_;
    std::condition_variable cv_;
    bool released_ = false;
};

class QuickThread : public MyThread {
public:
    ~QuickThread() override { Stop(); }
    std::promise<void> done;

protected:
    int Run() override {
        LeaveStartLock();
        done.set_value();
        return 7;
    }
};

// A body that forgets the handshake must not keep Start waiting forever.
class ForgetfulThread : public MyThread {
public:
    ~ForgetfulThread() override { Stop(); }

protected:
    int Run() override { return 3; }
};

// Joins from another thread while the body is still held, so that Join finds it running;
// the body is let go only once the joiner is seen waiting.
int JoinWhileRunning(GatedThread& t) {
    auto joined = std::async(std::launch::async, [&t] { return t.Join(); });
    EXPECT_EQ(joined.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    t.Release();
    return joined.get();
}

// While it lives, every new thread asks for more stack than the address space holds, so no
// thread can be created.
class NoNewThreads {
public:
    NoNewThreads() {
        pthread_getattr_default_np(&saved_);
        pthread_attr_t huge;
        pthread_attr_init(&huge);
        pthread_attr_setstacksize(&huge, size_t{1} << 60);
        pthread_setattr_default_np(&huge);
        pthread_attr_destroy(&huge);
    }
    ~NoNewThreads() {
        pthread_setattr_default_np(&saved_);
        pthread_attr_destroy(&saved_);
    }
    NoNewThreads(const NoNewThreads&) = delete;
    NoNewThreads& operator=(const NoNewThreads&) = delete;

private:
    pthread_attr_t saved_;
};

}  // namespace

TEST(MyThread, StartReportsRunningAndRefusesASecondStart) {
    GatedThread t(5);
    EXPECT_FALSE(t.IsRunning());
    ASSERT_EQ(t.Start(), 0);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_NE(t.GetThreadId(), 0u);
    EXPECT_EQ(t.Start(), MyThread::kErrAlreadyRunning);
    EXPECT_EQ(t.GetExitCode(), 0);
    EXPECT_EQ(JoinWhileRunning(t), 0);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetExitCode(), 5);
}

TEST(MyThread, JoinAndStopOnIdleThreadGiveMinusFour) {
    GatedThread t(0);
    EXPECT_EQ(t.Join(), MyThread::kErrNotRunning);
    EXPECT_EQ(t.Stop(), MyThread::kErrNotRunning);
    EXPECT_EQ(t.Kill(), MyThread::kErrNotRunning);
}

TEST(MyThread, BodyThatEndedByItselfIsCollectedWithMinusFour) {
    QuickThread t;
    auto done = t.done.get_future();
    ASSERT_EQ(t.Start(), 0);
    done.wait();
    // Wait for the end through Stop's bounded wait; the body has returned by now or soon.
    EXPECT_EQ(t.Stop(), MyThread::kErrNotRunning);
    EXPECT_EQ(t.GetExitCode(), 7);
}

TEST(MyThread, StartWithoutANewThreadGivesMinusTwoAndStaysIdle) {
    GatedThread t(4);
    {
        NoNewThreads limit;
        EXPECT_EQ(t.Start(), MyThread::kErrNoThread);
    }
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.Join(), MyThread::kErrNotRunning);
    ASSERT_EQ(t.Start(), 0);
    EXPECT_EQ(JoinWhileRunning(t), 0);
    EXPECT_EQ(t.GetExitCode(), 4);
}

// The body outlasts every step of Stop's wait and is let go only at the last one: Stop
// gives up waiting after exactly its bound and collects the body through Join.
TEST(MyThread, StopWaitsItsBoundForABodyThatDoesNotEndThenJoins) {
    GatedThread t(6);
    int steps = 0;
    t.SetStopWaitStep([&] {
        if (++steps == MyThread::kStopPolls) t.Release();
    });
    ASSERT_EQ(t.Start(), 0);
    t.Stop();
    EXPECT_EQ(steps, MyThread::kStopPolls);
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.GetExitCode(), 6);
}

TEST(MyThread, CanStartAgainOnceIdle) {
    GatedThread t(1);
    ASSERT_EQ(t.Start(), 0);
    t.Release();
    t.Stop();
    t.Arm();
    ASSERT_EQ(t.Start(), 0);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(JoinWhileRunning(t), 0);
}

TEST(MyThread, JoinOrStopFromTheThreadItselfGiveMinusFour) {
    GatedThread t(0);
    t.callSelf = true;
    ASSERT_EQ(t.Start(), 0);
    t.Release();
    t.Stop();
    EXPECT_EQ(t.selfJoin, MyThread::kErrNotRunning);
    EXPECT_EQ(t.selfStop, MyThread::kErrNotRunning);
}

TEST(MyThread, StartReturnsEvenWhenTheBodySkipsTheHandshake) {
    ForgetfulThread t;
    ASSERT_EQ(t.Start(), 0);
    t.Stop();
    EXPECT_EQ(t.GetExitCode(), 3);
}

TEST(MyThread, NameAndUserValues) {
    GatedThread t(0);
    t.SetName("loader");
    EXPECT_EQ(t.GetName(), "loader");
    int marker = 0;
    t.SetUserValue(reinterpret_cast<intptr_t>(&marker));
    EXPECT_EQ(t.GetUserValue(), reinterpret_cast<intptr_t>(&marker));
}
