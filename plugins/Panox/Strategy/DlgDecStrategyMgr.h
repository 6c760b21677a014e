#pragma once
// CDlgDecStrategyMgr: the strategy pane on the page's left, a column of two sections that
// open and close under their headers: "摄像机" with the device panel and "方案" with the
// strategy tree. One section is always open; the open ones
// share the height the headers leave.
#include <memory>

#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"

class CDlgDeviceGroup;
class CDlgStrategyGroup;
class IBusiness;
class StrategyStore;

class CDlgDecStrategyMgr : public CDialog {
public:
    static constexpr UINT kCameraHeaderId = 3000;
    static constexpr UINT kStrategyHeaderId = 3001;
    static constexpr UINT kCameraExpandId = 3011;
    static constexpr UINT kCameraCollapseId = 3012;
    static constexpr UINT kStrategyExpandId = 3013;
    static constexpr UINT kStrategyCollapseId = 3014;

    CDlgDecStrategyMgr();
    ~CDlgDecStrategyMgr() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetStrategyStore(StrategyStore* store) { m_pStore = store; }
    BOOL Create(CWnd* parent);

    // The host shows or hides the page: the device panel follows.
    void ShowDevicePanel(bool show);
    int HidePanels();
    // -1 for a null message; otherwise 0, the lost link handed to the strategy tree.
    int PreTranslateHostMessage(const MSG* msg);
    CDlgStrategyGroup* StrategyGroup() const { return m_pStrategyGroup.get(); }
    bool StrategyGroupHasWindow() const;
    CDlgDeviceGroup* DevicePanel() const { return m_pDevicePanel.get(); }
    bool DevicePanelHasWindow() const;

    void ExpandCameraSection();
    void CollapseCameraSection();
    void ExpandStrategySection();
    void CollapseStrategySection();
    bool CameraSectionOpen() const { return m_bCameraOpen; }
    bool StrategySectionOpen() const { return m_bStrategyOpen; }
    int OpenCount() const { return m_nOpen; }
    CFontStatic& CameraHeader() { return m_cameraHeader; }
    CFontStatic& StrategyHeader() { return m_strategyHeader; }
    CPngButton& SectionButton(UINT id);

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void CreateSections();
    void CreateHeader(CFontStatic& header, UINT id, const char* text, const TextStyle& style);
    void CreateButton(CPngButton& button, UINT id, UINT image, const char* tip, bool shown,
                      CFontStatic& header);
    void LayoutSections();
    void OnHeaderClick(POINT screen);

    IBusiness* m_pBusiness = nullptr;   // not owned
    StrategyStore* m_pStore = nullptr;  // not owned
    int m_nOpen = 1;
    bool m_bCameraOpen = false;
    bool m_bStrategyOpen = true;
    SkinColor m_bkColor;
    CFontStatic m_cameraHeader;
    CPngButton m_cameraExpand;
    CPngButton m_cameraCollapse;
    CFontStatic m_strategyHeader;
    CPngButton m_strategyExpand;
    CPngButton m_strategyCollapse;
    std::unique_ptr<CDlgStrategyGroup> m_pStrategyGroup;
    std::unique_ptr<CDlgDeviceGroup> m_pDevicePanel;
};
