#pragma once
// The base of the view-restore workers: a thread that runs while its list holds work and is
// started again by the next addition. The body decides to end under the list lock, where an
// adder sees it, so no addition is stranded between the body's last look and its end.
#include <atomic>
#include <string>

#include "Common/Technic/KvMutex.h"
#include "Common/Technic/MyThread.h"
#include "plugins/Lumet/Restore/GuiCalls.h"

namespace lumet {

class OnDemandWorker : public MyThread {
public:
    // exitText: the debug text StopThread writes once a running worker ended.
    OnDemandWorker(GuiCalls& gui, std::string exitText);
    ~OnDemandWorker() override;

    // Any thread but the worker's: asks the body to end and waits for it (up to 2 s of polls,
    // then MyThread::Stop). Returns at once when the worker does not run.
    void StopThread();

protected:
    // After an addition, outside m_lock: starts the body unless it runs or is about to.
    void StartIfIdle();
    // The body, holding m_lock, when it ends for any reason.
    void MarkEnded() { m_bActive = false; }
    bool Stopping() const { return m_bStop.load(); }

    std::atomic<bool> m_bStop{false};
    KvMutex m_lock;
    GuiCalls& m_gui;

private:
    bool m_bActive = false;  // guarded by m_lock: the body runs or is being started
    std::string m_exitText;
};

}  // namespace lumet
