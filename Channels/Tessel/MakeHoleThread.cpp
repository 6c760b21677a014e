/*
 * Sends a hole punch through the connector at a steady interval on a thread of its own. Start
 * stores the destination and clears the stop flag, Run waits on wake_ between sends, and Stop sets
 * the flag, wakes the wait and then stops the base thread. lock_ guards the destination, the flag
 * and the count.
 */
#include "Channels/Tessel/MakeHoleThread.h"

#include <chrono>

#include "Channels/Tessel/AVConnector.h"
#include "Platform/Win/DebugOutput.h"
#include "Signalling/Session/SokelTime.h"

namespace {
constexpr std::chrono::milliseconds kHolePunchInterval{400};
}

CMakeHoleThread::CMakeHoleThread(std::shared_ptr<CAVConnector> connector)
    : connector_(std::move(connector)) {}

CMakeHoleThread::~CMakeHoleThread() { Stop(); }

bool CMakeHoleThread::Start(const KvDOMAIN::InetAddress& destination) {
    // While the thread runs, another Start reports success but keeps the first destination.
    if (IsRunning()) return true;
    {
        std::lock_guard<std::mutex> guard(lock_);
        destination_ = destination;
        stopRequested_ = false;
    }
    return MyThread::Start() >= 0;
}

void CMakeHoleThread::Stop() {
    {
        // Setting the flag under the lock means Run cannot miss the wake between testing it and
        // going to sleep.
        std::lock_guard<std::mutex> guard(lock_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    if (!IsRunning()) return;
    MyThread::Stop();
    OutputDebugStringA("PlugInProcThread exit!");
}

int CMakeHoleThread::SentCount() const {
    std::lock_guard<std::mutex> guard(lock_);
    return sent_;
}

int CMakeHoleThread::Run() {
    LeaveStartLock();
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        // The wait comes first, so with unscaled time the sends start about 400 ms after the
        // start, not at once.
        const auto deadline =
            std::chrono::steady_clock::now() + SokelTime::Scaled(kHolePunchInterval);
        if (wake_.wait_until(lock, deadline, [this] { return stopRequested_; })) break;
        const KvDOMAIN::InetAddress destination = destination_;
        // The send runs unlocked, so Stop and SentCount need not wait for it.
        lock.unlock();
        // A failing send simply repeats one interval later.
        if (connector_) connector_->SendHolePunch(destination);
        lock.lock();
        // Counts attempts, failed ones included.
        ++sent_;
    }
    stopRequested_ = true;
    return 0;
}
