/*
 * Performs queued request numbers on a worker thread that is started on demand and ends once
 * nothing is pending. Request, Stop and Run share pending_, busy_ and stopping_ under state_,
 * which is released before Join and Perform so that the run can take it again.
 */
#include "DeviceTree/Loaders/LoaderThread.h"

#include <algorithm>

#include "Platform/Win/DebugOutput.h"

CLoaderThread::CLoaderThread(const char* stopText, bool mergeRepeats)
    : stopText_(stopText), mergeRepeats_(mergeRepeats) {}

// The derived part is already gone here, so a derived class has to call Stop in its own
// destructor, while its Perform and queues still exist.
CLoaderThread::~CLoaderThread() { Stop(); }

bool CLoaderThread::Request(int request) {
    {
        std::lock_guard<std::mutex> guard(state_);
        if (stopping_) return true;
        // With merging, 2 requested while {2, 4} is pending leaves {2, 4}; a request already taken
        // by the run no longer counts as pending.
        const bool merged =
            mergeRepeats_ && std::find(pending_.begin(), pending_.end(), request) != pending_.end();
        if (!merged) pending_.push_back(request);
        if (busy_) return true;  // the run under way sees the bit before it ends
        busy_ = true;
    }
    Join();  // a run that ended has left its thread to be reaped
    if (Start() == 0) return true;
    std::lock_guard<std::mutex> guard(state_);
    busy_ = false;
    return false;
}

void CLoaderThread::Stop() {
    bool wasBusy;
    {
        std::lock_guard<std::mutex> guard(state_);
        stopping_ = true;
        wasBusy = busy_;
    }
    Join();
    if (wasBusy && stopText_ != nullptr) OutputDebugStringA(stopText_);
}

bool CLoaderThread::IsBusy() const {
    std::lock_guard<std::mutex> guard(state_);
    return busy_;
}

int CLoaderThread::Run() {
    LeaveStartLock();
    for (;;) {
        int request;
        {
            std::lock_guard<std::mutex> guard(state_);
            // The empty test and the clearing of busy_ share one lock: a concurrent Request either
            // adds its number before the test or finds busy_ false and starts a new run.
            if (pending_.empty() || stopping_) {
                pending_.clear();
                busy_ = false;
                return 0;
            }
            request = pending_.front();
            pending_.pop_front();
        }
        Perform(request);
    }
}
