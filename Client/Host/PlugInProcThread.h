#pragma once
// PlugInProcThread: the plug-in loading thread. It scans the plug-in folder once, loads each
// module, reads its identifier, initialises it and hands the records to its manager; then it
// posts the completion notice (wParam 1) to the window that asked for one.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include "Common/Technic/MyThread.h"
#include "Platform/Ui/WinDef.h"

class CPlugInManager;

class PlugInProcThread : public MyThread {
public:
    explicit PlugInProcThread(CPlugInManager& manager);
    ~PlugInProcThread() override;

    void SetNotify(UINT message, HWND window);
    void RequestStop();
    void ClearStop() { stopRequested_ = false; }
    // The pause before the scan; 100 ms unless a test shortens it.
    void SetStartDelayMs(int ms) { startDelayMs_ = ms; }

protected:
    int Run() override;

private:
    void WaitStartDelay();

    CPlugInManager& manager_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<UINT> notifyMessage_{0};
    std::atomic<HWND> notifyWindow_{0};
    int startDelayMs_ = 100;
    std::mutex delayLock_;
    std::condition_variable delayWake_;
};
