#pragma once
// The door of the business manager's notices to the grid. The callbacks stay registered for
// the life of the process with this holder as their user value; the grid attaches itself
// when it is made and detaches first when it goes, so that a notice that comes during or
// after that touches nothing. Notices reach the grid on the GUI thread, in the order they came.
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "Platform/Ui/WinDef.h"
#include "Platform/Ui/WinMessages.h"

class CDlgVideoView;
class IBusiness;

namespace lumet {

class RealPlayStatusTask;

class LiveViewNotices {
public:
    // Posted to the grid when notices wait for it.
    static constexpr UINT kWakeMessage = WM_USER + 4004;
    using Notice = std::function<void(CDlgVideoView&)>;

    // The one holder of the process; it is never freed, as the callbacks may come at any time.
    static LiveViewNotices& Instance();

    // Registers the six callbacks with the business manager (each registration once per
    // business manager is enough; again does no harm).
    static void Register(IBusiness* business);

    // GUI thread.
    void Attach(HWND grid, RealPlayStatusTask* task);
    // Only the attached grid detaches; what waits for it is dropped.
    void Detach(HWND grid);
    std::vector<Notice> TakePending();

    // Business threads.
    void PlayStatus(long handle, int status);
    void Post(Notice notice);

private:
    LiveViewNotices() = default;

    std::mutex lock_;
    HWND grid_ = 0;                       // guarded by lock_
    RealPlayStatusTask* task_ = nullptr;  // guarded by lock_
    std::deque<Notice> pending_;          // guarded by lock_
};

}  // namespace lumet
