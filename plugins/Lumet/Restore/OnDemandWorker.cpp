#include "plugins/Lumet/Restore/OnDemandWorker.h"

#include <chrono>
#include <thread>

#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/TickCount.h"

namespace lumet {

namespace {
constexpr uint32_t kStopPollMs = 2000;
}  // namespace

OnDemandWorker::OnDemandWorker(GuiCalls& gui, std::string exitText)
    : m_gui(gui), m_exitText(std::move(exitText)) {
    m_lock.Init();
}

OnDemandWorker::~OnDemandWorker() = default;

void OnDemandWorker::StartIfIdle() {
    {
        KvMutexGuard guard(m_lock);
        if (m_bActive) return;
        m_bActive = true;
    }
    // A body that decided to end may still be returning.
    Join();
    m_bStop = false;
    if (Start() != 0) {
        KvMutexGuard guard(m_lock);
        m_bActive = false;
    }
}

void OnDemandWorker::StopThread() {
    // Seen before the flag is set: a body that sees the flag may end before a look after it.
    const bool running = IsRunning();
    m_bStop = true;
    m_gui.Wake();
    if (!running) {
        Join();
        return;
    }
    const uint32_t begun = GetTickCount();
    while (IsRunning() && GetTickCount() - begun < kStopPollMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Stop();
    OutputDebugStringA(m_exitText.c_str());
}

}  // namespace lumet
