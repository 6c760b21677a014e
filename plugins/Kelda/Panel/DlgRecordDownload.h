#pragma once
// CDlgRecordDownload: the "录像下载" tab's panel. The device panel above the query selector
// on the left; on the right the result list above the download list, a draggable bar between
// them whose share of the height is kept once the operator moved it.
#include <memory>

#include "UiKit/SplitterControl.h"
#include "plugins/Common/PlugInPage.h"

class CDlgDownloadInfoView;
class CDlgRecordInfoView;
class CDlgRecordManagerGroup;
class CDlgRecordSelector;
class IBusiness;
class IUIManager;

class CDlgRecordDownload : public CPlugInPage {
public:
    // Posted to the panel when the device panel's count display changed.
    static constexpr UINT kCountDisplayMessage = WM_USER + 6000;

    CDlgRecordDownload();
    ~CDlgRecordDownload() override;

    void SetBusiness(IBusiness* business, IUIManager* host) {
        m_pBusiness = business;
        m_pHost = host;
    }
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    BOOL Create(CWnd* parent);

    // Shows or hides the panel with its left-hand children.
    void ShowPanel(bool show);
    bool IsRedocked() const { return m_bRedocked; }
    void SetRedocked(bool redocked) { m_bRedocked = redocked; }
    float SplitterRatio() const { return m_fRatio; }

    CDlgRecordManagerGroup* Group() const { return m_pGroup.get(); }
    CDlgRecordSelector* Selector() const { return m_pSelector.get(); }
    CDlgRecordInfoView* InfoView() const { return m_pInfoView.get(); }
    CDlgDownloadInfoView* DownloadView() const { return m_pDownloadView.get(); }
    CSplitterControl& Splitter() { return m_splitter; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    void Layout();
    void OnSplitterMoved(int delta) override;

    IBusiness* m_pBusiness = nullptr;  // not owned
    IUIManager* m_pHost = nullptr;     // not owned
    HMODULE m_hSkin = 0;
    std::unique_ptr<CDlgRecordManagerGroup> m_pGroup;
    std::unique_ptr<CDlgRecordSelector> m_pSelector;
    std::unique_ptr<CDlgRecordInfoView> m_pInfoView;
    std::unique_ptr<CDlgDownloadInfoView> m_pDownloadView;
    CSplitterControl m_splitter;
    bool m_bRedocked = false;
    bool m_bShowsCounts = true;
    float m_fRatio = 0.0f;
};
