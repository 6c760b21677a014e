#pragma once
// CDlgDeviceResourseInfo: the device information dialog's asset page, read from the asset and
// department caches once.
#include <string>

#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Lumet/Panel/DeviceInfoRows.h"

class IBusiness;

class CDlgDeviceResourseInfo : public CDialog {
public:
    static constexpr UINT kTemplate = 1027;

    CDlgDeviceResourseInfo(IBusiness* business, std::string cameraId);

    std::string Value(UINT valueId) const { return rows_.Value(valueId); }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;

private:
    void FillFields();

    IBusiness* business_;  // not owned
    const std::string cameraId_;
    WindowStyle style_;
    DeviceInfoRows rows_;
};
