#pragma once
// CDlgDeviceInfoManage: the modal device information dialog of one camera, with the tabs
// "设备信息" (the camera page) and "资产信息" (the asset page). Nothing is written.
#include <memory>
#include <string>

#include "UiKit/DlgBaseMode.h"
#include "UiKit/PngButton.h"

class CDlgDeviceInfo;
class CDlgDeviceResourseInfo;
class IBusiness;

class CDlgDeviceInfoManage : public CDlgBaseMode {
public:
    static constexpr UINT kTemplate = 1026;
    static constexpr UINT kDeviceTabId = 1025;
    static constexpr UINT kAssetTabId = 1026;
    static constexpr UINT kTabImage = 134;
    // The dialog shows the page under it through, at this constant alpha of 255.
    static constexpr BYTE kAlpha = 178;

    explicit CDlgDeviceInfoManage(CWnd* parent);
    ~CDlgDeviceInfoManage() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
    void SetCameraId(std::string cameraId) { m_strCameraId = std::move(cameraId); }

    CDlgDeviceInfo* DevicePage() const { return m_pDeviceInfo.get(); }
    CDlgDeviceResourseInfo* AssetPage() const { return m_pResourceInfo.get(); }
    CPngButton& DeviceTab() { return m_btnDeviceInfo; }
    CPngButton& AssetTab() { return m_btnAssetInfo; }

    BOOL OnInitDialog() override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreatePages();
    void OnTabButton(UINT id);
    void LayoutControls();

    CPngButton m_btnDeviceInfo;
    CPngButton m_btnAssetInfo;
    std::unique_ptr<CDlgDeviceInfo> m_pDeviceInfo;
    std::unique_ptr<CDlgDeviceResourseInfo> m_pResourceInfo;
    IBusiness* m_pBusiness = nullptr;  // not owned
    std::string m_strCameraId;
};
