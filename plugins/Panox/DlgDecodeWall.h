#pragma once
// CDlgDecodeWall: the page the client program shows: the strategy pane on the left, the
// splitter, the wall view on the right. It creates the panes when its window is made and
// destroys them when it goes.
#include <memory>

#include "UiKit/SplitterControl.h"
#include "plugins/Common/PlugInPage.h"
#include "plugins/Panox/Strategy/StrategyStore.h"

class CDlgDecStrategyMgr;
class CDlgVideoWallMgr;
class IBusiness;

class CDlgDecodeWall : public CPlugInPage {
public:
    CDlgDecodeWall();
    ~CDlgDecodeWall() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    IBusiness* Business() const { return m_pBusiness; }
    BOOL Create(CWnd* parent);

    // OpenWnd: the page and both panes shown; the tree and the device panel load on their
    // first show. Always 0.
    int ShowPanes();
    void HidePanes();

    CDlgDecStrategyMgr* StrategyPane() const { return m_pStrategyMgr.get(); }
    CDlgVideoWallMgr* WallView() const { return m_pVideoWallMgr.get(); }
    CSplitterControl& Splitter() { return m_splitter; }
    StrategyStore& Strategies() { return m_strategies; }
    bool StrategyPaneHasWindow() const;
    bool WallViewHasWindow() const;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void CreatePanes();
    void LayoutPanes();
    void OnSplitterMoved(int delta) override;
    void DestroyPanes();

    // The strategies the tree shows and the canvas looks up; it outlives both panes.
    StrategyStore m_strategies;
    std::unique_ptr<CDlgDecStrategyMgr> m_pStrategyMgr;
    std::unique_ptr<CDlgVideoWallMgr> m_pVideoWallMgr;
    CSplitterControl m_splitter;
    IBusiness* m_pBusiness = nullptr;  // not owned
};
