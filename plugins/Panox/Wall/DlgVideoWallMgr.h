#pragma once
// CDlgVideoWallMgr: the wall view on the page's right. It shows one wall at a time, sizes the
// canvas to the wall's aspect ratio inside a 14-pixel frame of skin images, passes the notices
// about the wall on show to the canvas, and relays the canvas's selections and drops to the
// strategy tree with the wall's id.
#include <memory>
#include <string>

#include "Common/Domain/WallRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinStyles.h"

class CDlgDecScreenS;
class IBusiness;
class StrategyStore;

class CDlgVideoWallMgr : public CDialog {
public:
    CDlgVideoWallMgr();
    ~CDlgVideoWallMgr() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetStrategyStore(StrategyStore* store);
    BOOL Create(CWnd* parent);

    void ShowMonitorWall(const std::string& wallId);
    void ShowStrategyOutput(KvDOMAIN::DecStrategy& strategy, std::string outputId,
                            std::string tourId, std::string disId);
    void ShowOutputTour(std::string wallId, std::string strategyId, std::string outputId,
                        const KvDOMAIN::DecOutTour* tour);
    void SetTourCellsActive(std::string wallId, std::string strategyId, std::string outputId,
                            std::string tourId);
    void SetTourCellsIdle(std::string wallId, std::string strategyId, std::string outputId,
                          std::string tourId);
    void ShowDisplayCamera(std::string wallId, std::string strategyId, std::string outputId,
                           std::string tourId, std::string disId, std::string disTourId,
                           std::string cameraId);
    void ResetAllScreens(std::string wallId);

    const KvDOMAIN::MonitorWall& WallOnShow() const { return m_wall; }
    CDlgDecScreenS* Canvas() const { return m_pCanvas.get(); }
    bool CanvasHasWindow() const;
    // Where selections and drops go: the strategy tree's window; 0 frees them here.
    void SetSelectionTarget(HWND tree) { m_hTree = tree; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnSize(UINT type, int cx, int cy) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void CreateCanvas();
    void LayoutCanvas();
    void LoadWall(const std::string& wallId);
    void DrawFrame(CDC& dc);
    bool OnShow(const std::string& wallId) const;
    LRESULT Relay(UINT message, LPARAM lParam);

    IBusiness* m_pBusiness = nullptr;   // not owned
    StrategyStore* m_pStore = nullptr;  // not owned
    std::unique_ptr<CDlgDecScreenS> m_pCanvas;
    KvDOMAIN::MonitorWall m_wall;
    SkinColor m_bkColor;
    HWND m_hTree = 0;
};

// The wall view while its window lives; null before and after.
extern CDlgVideoWallMgr* g_pVideoWallMgr;
