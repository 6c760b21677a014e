#pragma once
// CDlgVideoWallMgr: the wall view on the page's right. It holds the wall on show and sizes
// the canvas to the wall's aspect ratio inside a 14-pixel frame of skin images.
#include "Common/Domain/WallRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinStyles.h"

class IBusiness;

class CDlgVideoWallMgr : public CDialog {
public:
    CDlgVideoWallMgr();
    ~CDlgVideoWallMgr() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    BOOL Create(CWnd* parent);

    const KvDOMAIN::MonitorWall& WallOnShow() const { return m_wall; }

protected:
    BOOL OnInitDialog() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;

private:
    IBusiness* m_pBusiness = nullptr;  // not owned
    KvDOMAIN::MonitorWall m_wall;
    SkinColor m_bkColor;
};

// The wall view while its window lives; null before and after.
extern CDlgVideoWallMgr* g_pVideoWallMgr;
