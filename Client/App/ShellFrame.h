#pragma once
// What the start-up asks of the main frame: create it (bars, callbacks, the plug-in loading and
// the start-up requests run inside), its window, its resolution mode, the close that a
// termination request runs, and whether its exit asked for a restart. The frame ends the
// message loop when it has closed.
#include <memory>

class CWnd;
class IBusiness;
class IBusinessLife;

class IShellFrame {
public:
    virtual ~IShellFrame() = default;
    // False ends the start-up.
    virtual bool Create(IBusiness* business) = 0;
    virtual CWnd* Window() = 0;
    // 0 full screen, 1 1024 by 768, 2 1280 by 1024.
    virtual void SetResolution(int mode) = 0;
    // The common exit without a question: the client was asked to end from outside.
    virtual void Close() = 0;
    // The exit wants a new client started once this one has gone.
    virtual bool RestartRequested() const = 0;
};

// The program's main frame: the one place that decides which frame the client shows. The
// business life lends the operations the frame needs beyond the business interface.
std::unique_ptr<IShellFrame> CreateShellFrame(IBusinessLife& life);
