/*
 * Turns resource kind numbers into queries to the business manager and sends them off the caller's
 * thread. CInitResThread queues kinds through Request, and its worker passes each to
 * SendResourceRequest, posting a message only when the result is negative. CLoadResThread instead
 * runs a fixed series of queries once per start and only logs failures.
 */
#include "Client/Frame/ResourceRequests.h"

#include "Business/IBusiness.h"
#include "Platform/Ui/WindowHandle.h"

namespace kvframe {
namespace {

struct KindEntry {
    int kind;
    const char* name;
    long (*send)(IBusiness*);
    const char* logName;  // the request's name in the debug text of a failure
};

// Kinds 8 and 14 use the same query with different arguments, 5 and 3. The lambdas capture
// nothing, so they convert to plain function pointers.
constexpr KindEntry kKinds[] = {
    {1, "部门资源", [](IBusiness* b) { return b->QueryDepartment(); }, "部门资源"},
    {2, "摄像机资源", [](IBusiness* b) { return b->QueryCamera(); }, "摄像机资源"},
    {5, "自定义组模板目录", [](IBusiness* b) { return b->QueryCustomGroupTempDir(); },
     "自定义组模板目录"},
    {8, "摄像机权限资源", [](IBusiness* b) { return b->QueryPrivilege(5); }, "权限资源"},
    {12, "用户相关编号信息", [](IBusiness* b) { return b->QueryUserIDInfo(); }, "用户相关编号信息"},
    {14, "C/S客户端权限资源", [](IBusiness* b) { return b->QueryPrivilege(3); }, "客户端权限资源"},
};

const KindEntry* Find(int kind) {
    for (const KindEntry& e : kKinds) {
        if (e.kind == kind) return &e;
    }
    return nullptr;
}

}  // namespace

const char* ResourceKindName(int kind) {
    const KindEntry* e = Find(kind);
    return e ? e->name : "";
}

// An unknown kind gives 0, which Run does not take for a failure, so no notice is posted.
long SendResourceRequest(IBusiness* business, int kind) {
    const KindEntry* e = Find(kind);
    if (!business || !e) return 0;
    const long result = e->send(business);
    if (result < 0) {
        business->WriteDebugLog(KV_LOG_DEBUG, "请求%s失败<%d>", e->logName, static_cast<int>(result));
    }
    return result;
}

}  // namespace kvframe

// The thread starts here; worker_ is declared last, so the lock and queue it uses are already
// built.
CInitResThread::CInitResThread(IBusiness* business)
    : business_(business), worker_(&CInitResThread::Run, this) {}

// The join waits until the kinds still queued have been sent.
CInitResThread::~CInitResThread() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void CInitResThread::SetNotify(UINT message, HWND window) {
    std::lock_guard<std::mutex> hold(lock_);
    message_ = message;
    window_ = window;
}

bool CInitResThread::Request(int kind) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (stop_) return false;
        kinds_.push_back(kind);
    }
    wake_.notify_all();
    return true;
}

void CInitResThread::Run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return stop_ || !kinds_.empty(); });
        // A request queued before the stop is still sent: the sequence waits for its answer.
        if (kinds_.empty()) return;
        const int kind = kinds_.front();
        kinds_.pop_front();
        const UINT message = message_;
        const HWND window = window_;
        // Unlocked during the query, so Request and SetNotify need not wait for it; the notice
        // target was copied under the lock.
        hold.unlock();
        const long result = kvframe::SendResourceRequest(business_, kind);
        if (result < 0 && window != 0) ::PostMessage(window, message, kind, result);
        hold.lock();
    }
}

CLoadResThread::~CLoadResThread() { Wait(); }

// A finished thread stays joinable, so another run needs Wait first.
bool CLoadResThread::Start() {
    std::lock_guard<std::mutex> hold(lock_);
    if (worker_.joinable()) return true;
    worker_ = std::thread([this] {
        if (!business_) return;
        long r = business_->QueryCustomGroupDirInfo();
        if (r < 0) business_->WriteDebugLog(KV_LOG_DEBUG, "请求自定义组目录资源失败<%d>", int(r));
        r = business_->QuerySceneDir();
        if (r < 0) business_->WriteDebugLog(KV_LOG_DEBUG, "请求场景目录资源失败<%d>", int(r));
        r = queryAssetDir_ ? queryAssetDir_() : 0;
        if (r < 0) business_->WriteDebugLog(KV_LOG_DEBUG, "请求资产资源失败<%d>", int(r));
    });
    return true;
}

// Joining under the lock cannot deadlock, since the worker never takes it.
void CLoadResThread::Wait() {
    std::lock_guard<std::mutex> hold(lock_);
    if (worker_.joinable()) worker_.join();
}
