#pragma once
// CDlgDecStrategyMgr: the strategy pane on the page's left. It will hold the camera section
// with the device panel and the strategy section with the strategy tree; for now it is the
// pane's window and what the exports ask of it.
#include <memory>

#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinStyles.h"

class CDlgStrategyGroup;
class IBusiness;

class CDlgDecStrategyMgr : public CDialog {
public:
    CDlgDecStrategyMgr();
    ~CDlgDecStrategyMgr() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    BOOL Create(CWnd* parent);

    // The host shows or hides the page: the device panel follows, once there is one.
    void ShowDevicePanel(bool show);
    void HidePanels();
    // -1 for a null message; otherwise 0, the lost link handed to the strategy tree.
    int PreTranslateHostMessage(const MSG* msg);
    CDlgStrategyGroup* StrategyGroup() const { return m_pStrategyGroup.get(); }
    bool StrategyGroupHasWindow() const;

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    IBusiness* m_pBusiness = nullptr;  // not owned
    std::unique_ptr<CDlgStrategyGroup> m_pStrategyGroup;
    SkinColor m_bkColor;
};
