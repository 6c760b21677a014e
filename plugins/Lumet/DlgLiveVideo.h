#pragma once
// CDlgLiveVideo: the page the client program shows. It owns the grid and the splitter beside
// it (the device panel and the control bar join later; the layout skips what is not there),
// lays them out and keeps the device panel's share of the width once the splitter was dragged.
#include <memory>

#include "UiKit/SplitterControl.h"
#include "plugins/Common/PlugInPage.h"
#include "plugins/Lumet/Bars/ICycleControl.h"

struct AlarmPopupInfo;
class CDlgDeviceGroup;
class CDlgLiveVideoCtrlBar;
class CDlgVideoView;
class IBusiness;

class CDlgLiveVideo : public CPlugInPage {
public:
    CDlgLiveVideo();
    ~CDlgLiveVideo() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    IBusiness* Business() const { return m_pBusiness; }
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    // Before Create: how the control bar makes the cycle settings pop-up.
    void SetCycleSettingsFactory(lumet::CycleSettingsFactory factory) {
        m_cycleSettingsFactory = std::move(factory);
    }
    BOOL Create(CWnd* parent);

    // The host opens the page (mode 1 for an alarm's): the device panel starts loading its
    // tree, the grid restores or reopens its panes.
    void OpenPage(int mode);
    // The host shows or hides the page.
    void ShowPage(bool show);
    // Only through the grid: the grid alone fills the page, and the host is told to enlarge
    // the page to the screen or to restore it.
    void SetFullScreen(bool full);
    bool IsFullScreen() const { return m_bFullScreen; }
    // A message the host hands over: Esc leaves full screen, a lost link clears the cameras'
    // emergency states, a move of the host's window takes the panes' bars along.
    void HandleHostMessage(const MSG& msg);

    // An alarm with linked cameras: the grid makes room for them and the process's
    // information tip names the alarm's source and type.
    void ShowAlarm(const AlarmPopupInfo& alarm);

    CDlgVideoView* VideoView() const { return m_pVideoView.get(); }
    CDlgDeviceGroup* DevicePanel() const { return m_pDeviceGroup.get(); }
    CDlgLiveVideoCtrlBar* CtrlBar() const { return m_pCtrlBar.get(); }
    // The host's close notice: the device panel stops building its tree, the grid reports no
    // more and takes its bars away.
    void NotifyClose();
    CSplitterControl& Splitter() { return m_splitter; }
    float PanelRatio() const { return m_fPanelRatio; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void Layout();
    bool GridHasWindow() const;
    void OnSplitterMoved(int delta) override;
    void CreateCtrlBar();
    bool CtrlBarHasWindow() const;
    // Full screen moves the bar into the grid's floating host and back.
    void MoveCtrlBar(bool full);
    void RefreshCtrlBar();

    std::unique_ptr<CDlgVideoView> m_pVideoView;
    std::unique_ptr<CDlgDeviceGroup> m_pDeviceGroup;
    std::unique_ptr<CDlgLiveVideoCtrlBar> m_pCtrlBar;
    CSplitterControl m_splitter;
    IBusiness* m_pBusiness = nullptr;  // not owned
    HMODULE m_hSkin = 0;
    lumet::CycleSettingsFactory m_cycleSettingsFactory;
    bool m_bFullScreen = false;
    float m_fPanelRatio = 0.0f;
};
