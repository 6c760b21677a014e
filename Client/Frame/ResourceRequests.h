#pragma once
// The start-up's resource requests: the kinds, their names in the progress line and their
// requests to the business manager; the worker that sends them one at a time; and the
// loader that asks for the rest after the start-up window.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Ui/WinDef.h"

class IBusiness;

namespace kvframe {

// "部门资源" and the others; empty for a kind the start-up does not know.
const char* ResourceKindName(int kind);
// Sends the kind's request; its debug text with the result when that is below 0. Kinds
// without a request give 0.
long SendResourceRequest(IBusiness* business, int kind);

}  // namespace kvframe

// One persistent worker: each requested kind is sent exactly once, in order; a request that
// cannot be sent posts the notice message (kind, result) to the notice window.
class CInitResThread {
public:
    explicit CInitResThread(IBusiness* business);
    ~CInitResThread();
    CInitResThread(const CInitResThread&) = delete;
    CInitResThread& operator=(const CInitResThread&) = delete;

    void SetNotify(UINT message, HWND window);
    bool Request(int kind);

private:
    void Run();

    IBusiness* business_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<int> kinds_;  // guarded by lock_
    bool stop_ = false;      // guarded by lock_
    UINT message_ = 0;       // guarded by lock_
    HWND window_ = 0;        // guarded by lock_
    std::thread worker_;
};

// After the start-up window: custom groups, scenes and assets, without waiting for answers.
class CLoadResThread {
public:
    // The asset query is the business manager's own (not of its interface).
    CLoadResThread(IBusiness* business, std::function<long()> queryAssetDir)
        : business_(business), queryAssetDir_(std::move(queryAssetDir)) {}
    ~CLoadResThread();
    CLoadResThread(const CLoadResThread&) = delete;
    CLoadResThread& operator=(const CLoadResThread&) = delete;

    // True when the run has started or is running.
    bool Start();
    void Wait();

private:
    IBusiness* business_;
    std::function<long()> queryAssetDir_;
    std::mutex lock_;
    std::thread worker_;  // guarded by lock_
};
