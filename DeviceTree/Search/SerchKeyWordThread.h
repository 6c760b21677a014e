#pragma once
// CSerchKeyWordThread: runs a panel's keyword searches on a worker so that typing never waits
// for one. A search asked for while another runs is run when that one returns; only the
// latest keyword counts. The worker decides to end under the request lock, so a keyword asked
// for while it ends starts a new worker instead of being lost, and a keyword asked for again
// during its own search is searched once more, as the flag may have cut that search short.
#include <atomic>
#include <mutex>
#include <string>

#include "Common/Technic/MyThread.h"

class CSerchKeyWordThread : private MyThread {
public:
    // The owner's search: keyword, mode, the stop flag (1: a newer keyword arrived or the
    // search was cancelled) and the owner's value.
    using Callback = int (*)(const char* keyword, unsigned char mode,
                             const std::atomic<unsigned char>* stopFlag, void* userData);

    CSerchKeyWordThread() = default;
    ~CSerchKeyWordThread() override;

    // Set once after construction.
    Callback callback = nullptr;
    void* userData = nullptr;

    // False only when a worker was needed and could not be started; the request stays.
    bool Search(const std::string& keyword, unsigned char mode);
    // Drops the pending keyword and waits for the worker to end.
    void Cancel();
    bool IsSearching() const;

private:
    int Run() override;
    // Under requestLock_: the keyword to search next, or false when the worker should end.
    bool NextSearch(std::string& work, unsigned char& mode, const std::string& done, bool first);

    std::atomic<unsigned char> stopFlag_{1};  // raised and lowered under requestLock_
    mutable std::mutex requestLock_;
    std::string request_;     // guarded by requestLock_
    unsigned char mode_ = 0;  // guarded by requestLock_
    bool running_ = false;    // guarded by requestLock_
};
