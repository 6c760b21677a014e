#pragma once
// What the start-up asks of the main frame: create it (bars, callbacks, the plug-in loading and
// the start-up requests run inside), its window, and its resolution mode. The frame ends the
// message loop when it has closed.
#include <memory>

class CWnd;
class IBusiness;

class IShellFrame {
public:
    virtual ~IShellFrame() = default;
    // False ends the start-up.
    virtual bool Create(IBusiness* business) = 0;
    virtual CWnd* Window() = 0;
    // 0 full screen, 1 1024 by 768, 2 1280 by 1024.
    virtual void SetResolution(int mode) = 0;
};

// The program's main frame: the one place that decides which frame the client shows.
std::unique_ptr<IShellFrame> CreateShellFrame();
