#pragma once
// CLoadTranslateResThread: loads the module's letters table once, off the GUI thread, when a
// device panel or a floating list opens. The table outlives every loading thread.
#include <memory>

#include "Common/Technic/MyThread.h"
#include "DeviceTree/Search/LettersManager.h"

class CLoadTranslateResThread : private MyThread {
public:
    CLoadTranslateResThread();
    ~CLoadTranslateResThread() override;

    // Starts the loading unless it runs; false when no thread could be started.
    bool StartLoading();
    // Waits for a loading under way.
    void Wait() { Join(); }
    const std::shared_ptr<CLettersManager>& Table() const { return table_; }

private:
    int Run() override;

    const std::shared_ptr<CLettersManager> table_;
};
