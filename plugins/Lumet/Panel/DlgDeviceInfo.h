#pragma once
// CDlgDeviceInfo: the device information dialog's camera page, read from the camera cache
// once, with a button that pings the camera's address and shows ping's output on the page.
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Ui/Dialog.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Lumet/Panel/DeviceInfoRows.h"

class IBusiness;
class QPlainTextEdit;
class QProcess;

class CDlgDeviceInfo : public CDialog {
public:
    static constexpr UINT kTemplate = 1025;
    static constexpr UINT kPingId = 3030;
    static constexpr UINT kPingImage = 605;
    static constexpr BYTE kAlpha = 128;

    CDlgDeviceInfo(IBusiness* business, std::string cameraId, HMODULE skin);
    ~CDlgDeviceInfo() override;

    std::string Value(UINT valueId) const { return rows_.Value(valueId); }
    CPngButton& PingButton() { return ping_; }
    // What the last ping was started with; empty when none was.
    const std::vector<std::string>& PingArgumentsUsed() const { return pingArguments_; }
    std::string PingOutput() const;
    QWidget* PingOutputWindow() const;

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillFields();
    void Layout();
    void OnPing();

    IBusiness* business_;  // not owned
    const std::string cameraId_;
    const HMODULE skin_;
    WindowStyle style_;
    DeviceInfoRows rows_;
    CPngButton ping_;
    // The page's widget owns it.
    QPointer<QPlainTextEdit> output_;
    std::vector<std::string> pingArguments_;
    std::string pingText_;
    // Ends with the page: a running ping is killed then.
    std::unique_ptr<QProcess> process_;
};
