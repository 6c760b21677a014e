#include "DeviceTree/Search/SerchKeyWordThread.h"

CSerchKeyWordThread::~CSerchKeyWordThread() { Cancel(); }

bool CSerchKeyWordThread::Search(const std::string& keyword, unsigned char mode) {
    {
        // The flag is raised under the lock, so a worker taking its next keyword cannot
        // lower it after this keyword was stored.
        std::lock_guard<std::mutex> guard(requestLock_);
        request_ = keyword;
        mode_ = mode;
        stopFlag_ = 1;
        if (running_) return true;  // the worker takes the new keyword when its search returns
        running_ = true;
    }
    Join();
    if (Start() == 0) return true;
    std::lock_guard<std::mutex> guard(requestLock_);
    running_ = false;
    return false;
}

void CSerchKeyWordThread::Cancel() {
    {
        std::lock_guard<std::mutex> guard(requestLock_);
        request_.clear();
        stopFlag_ = 1;
    }
    Join();
}

bool CSerchKeyWordThread::IsSearching() const {
    std::lock_guard<std::mutex> guard(requestLock_);
    return running_;
}

bool CSerchKeyWordThread::NextSearch(std::string& work, unsigned char& mode,
                                     const std::string& done, bool first) {
    std::lock_guard<std::mutex> guard(requestLock_);
    // The same keyword is searched again when it was asked for during its own search: that
    // raised the flag, so the callback may have given up on it.
    if (request_.empty() || (!first && request_ == done && stopFlag_ == 0)) {
        running_ = false;
        stopFlag_ = 1;
        return false;
    }
    work = request_;
    mode = mode_;
    stopFlag_ = 0;  // lowered only for the keyword now taken
    return true;
}

int CSerchKeyWordThread::Run() {
    LeaveStartLock();
    std::string work;
    unsigned char mode = 0;
    bool first = true;
    while (NextSearch(work, mode, work, first)) {
        first = false;
        if (callback != nullptr && userData != nullptr)
            callback(work.c_str(), mode, &stopFlag_, userData);
    }
    return 0;
}
