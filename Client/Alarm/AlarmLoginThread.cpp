/*
 * Logs the client in to the alarm service on a worker thread. Run checks the privilege, looks up
 * the address and then tries the login until it succeeds or Stop is called, posting its progress
 * to the notify window. Stop sets stopRequested_ under lock_ and signals wake_, which cuts short
 * the wait in Pause. Only the login is retried; a failed lookup ends the run.
 */
#include "Client/Alarm/AlarmLoginThread.h"

#include <chrono>
#include <string>

#include "Business/IBusiness.h"
#include "Client/Alarm/AlarmMessages.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/DebugOutput.h"

namespace kvalarmlogin {
// The right to receive alarms.
constexpr int kAlarmPrivilege = 5;

bool Refused(long result) { return result == -1201 || result == -1200 || result == -1; }
}  // namespace kvalarmlogin

AlarmLoginThread::AlarmLoginThread(IBusiness* business, double timeScale)
    : business_(business), timeScale_(timeScale) {}

AlarmLoginThread::~AlarmLoginThread() { Stop(); }

bool AlarmLoginThread::Start() {
    if (running_) return true;
    // A run that ended by itself leaves thread_ joinable, and assigning over a joinable
    // std::thread terminates the program.
    if (thread_.joinable()) thread_.join();
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopRequested_ = false;
    }
    // Set before the thread exists: a short run could otherwise clear it first and leave it true
    // for good.
    running_ = true;
    try {
        thread_ = std::thread(&AlarmLoginThread::Run, this);
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void AlarmLoginThread::Stop() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopRequested_ = true;
    }
    wake_.notify_all();
    if (!thread_.joinable()) return;
    thread_.join();
    OutputDebugStringA("AlarmLoginThread exit!");
}

bool AlarmLoginThread::Pause() {
    const auto pause = std::chrono::milliseconds(static_cast<long>(kRetryPauseMs * timeScale_));
    std::unique_lock<std::mutex> guard(lock_);
    // wait_for returns the predicate's value, true once stopped, hence the negation. With a
    // timeScale_ of 0.01 the pause is 30 ms.
    return !wake_.wait_for(guard, pause, [this] { return stopRequested_; });
}

void AlarmLoginThread::Finish(WPARAM result) {
    PostMessage(notifyWnd_.load(), WM_ALARM_LOGIN_RESULT, result, 0);
}

void AlarmLoginThread::Run() {
    // Runs on every way out of Run, after Finish has posted, so the window may get the result
    // while IsRunning is still true.
    struct Ending {
        AlarmLoginThread& self;
        ~Ending() {
            std::lock_guard<std::mutex> guard(self.lock_);
            self.stopRequested_ = true;
            self.running_ = false;
        }
    } ending{*this};
    if (!business_) return;
    if (kvalarmlogin::Refused(business_->JudegeClientPrivilege(kvalarmlogin::kAlarmPrivilege)))
        return;
    // The frame makes the alarm bar before the login goes on; a worker never waits for the
    // GUI thread, so the notice is posted and the frame handles it in turn.
    PostMessage(notifyWnd_.load(), WM_ALARM_LOGIN_STARTED, 0, 0);

    KvDOMAIN::ServiceImplInfo service;
    const long found = business_->GetAlarmCenterSvrAddrInfo(service);
    if (found != 0) {
        business_->WriteDebugLog(KV_LOG_DEBUG, "客户端获取报警服务信息失败:<%d>", static_cast<int>(found));
        Finish(static_cast<WPARAM>(-1));
        return;
    }
    if (service.IP.empty() || service.Status != 1) {
        Finish(static_cast<WPARAM>(-1));
        return;
    }
    std::string user, password;
    business_->GetMyUserName(user, password);

    for (;;) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (stopRequested_) break;
        }
        if (business_->LoginALarmMgr(service.IP.c_str(), service.Port, user.c_str(),
                                     password.c_str()) >= 0) {
            business_->StartAlarmReconnect(true);
            Finish(0);
            return;
        }
        business_->LogoutAlarmMgr();
        // Every failure pauses before the next attempt, so that a refusing service is not
        // asked back to back.
        if (!Pause()) break;
    }
    // Reached only through a stop, which is reported as -1 just like a failed lookup.
    Finish(static_cast<WPARAM>(-1));
}
