#pragma once
// CMinimalFrame: a plain main window that hosts the plug-in area: it registers the client view
// bar, the home panel and a tab keeper with the UI manager, turns on the platform supervision,
// loads the plug-ins and creates their windows hidden, and shows the home page. Closing it
// runs the common exit: NotifyClose to the plug-ins, the logout with its operator-log entry,
// the plug-ins' windows destroyed before the frame's, and the end of the message loop.
#include <string>
#include <vector>

#include "Client/App/ShellFrame.h"
#include "Client/Host/ShellPanels.h"
#include "Platform/Ui/WndT.h"

// Posted by the plug-in loading thread when its scan is over (wParam 1).
constexpr UINT WM_PLUGINS_LOADED = WM_USER + 10012;

class CMinimalFrame : public CWndT<QWidget>, public IShellFrame, public INavigationBarPanel {
public:
    CMinimalFrame();
    ~CMinimalFrame() override;

    bool Create(IBusiness* business) override;
    CWnd* Window() override { return this; }
    void SetResolution(int mode) override;

    // The tabs of the open pages, in order.
    bool ShowTab(int id) override;
    bool RemoveTab(int id) override;
    bool AddTab(int id) override;
    int GetNeighbourTab(int id) override;
    const std::vector<int>& Tabs() const { return tabs_; }

    // The common exit, once; the message loop ends after it.
    void PlainClose();
    bool Closed() const { return closed_; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;

private:
    class Panel;
    void LoadPlugIns();

    IBusiness* business_ = nullptr;
    std::unique_ptr<Panel> viewBar_;
    std::unique_ptr<Panel> home_;
    std::vector<int> tabs_;
    bool pluginsLoaded_ = false;
    bool closed_ = false;
};
