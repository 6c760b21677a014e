#pragma once
// What the UI manager asks of the shell's panels. Each panel registers its window with the
// UI manager under its class name; the panels named here also derive from these interfaces.
class INavigationBarPanel {
public:
    virtual ~INavigationBarPanel() = default;
    virtual bool ShowTab(int id) = 0;
    virtual bool RemoveTab(int id) = 0;
    virtual bool AddTab(int id) = 0;
    // The open tab that takes over when this one goes; 0 when no other tab is open.
    virtual int GetNeighbourTab(int id) = 0;
};

// The function panel and the application panel.
class IPlugInButtonPanel {
public:
    virtual ~IPlugInButtonPanel() = default;
    virtual bool AddPlugInButton(int id) = 0;
};

// Class names the panels register under.
namespace PanelNames {
constexpr const char* kHome = "CMainPanel";
constexpr const char* kClientViewBar = "CClientViewBar";
constexpr const char* kNavigationBar = "CNavigationBar";
constexpr const char* kFunctionPanel = "CFunctionPanel";
constexpr const char* kAppPanel = "CAppPanel";
}  // namespace PanelNames
