#pragma once
// The thread of a tree loader: a request starts a run when none is under way, and a run goes
// on until no request is pending, so a request made while a run ends is never left waiting
// for a later one. Requests are performed in the order they were made; a loader whose
// records wait in queues merges a request with the same one still pending.
#include <atomic>
#include <deque>
#include <mutex>

#include "Common/Technic/MyThread.h"

// The requests every loader knows.
namespace LoaderRequest {
constexpr int kFullLoad = 1;
constexpr int kFirstAdded = 2;
constexpr int kFirstChanged = 3;
constexpr int kSecondAdded = 4;
constexpr int kSecondChanged = 5;
}  // namespace LoaderRequest

class CLoaderThread : private MyThread {
public:
    // stopText (may be null) goes to the debugger output when Stop waited for a run.
    CLoaderThread(const char* stopText, bool mergeRepeats);
    ~CLoaderThread() override;

    // Waits for the run under way, if any; requests after it start nothing.
    void Stop();
    bool IsBusy() const;
    // Long runs check it, so that a stop does not wait out a whole batch.
    bool Stopping() const { return stopping_.load(); }

protected:
    // Any thread. False when a thread was needed and could not be started: the request then
    // stays pending for the next one.
    bool Request(int request);
    virtual void Perform(int request) = 0;

private:
    int Run() override;

    const char* stopText_;
    const bool mergeRepeats_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex state_;
    std::deque<int> pending_;  // guarded by state_
    bool busy_ = false;        // guarded by state_; a run is under way
};
