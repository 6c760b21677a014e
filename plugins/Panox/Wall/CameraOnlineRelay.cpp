/*
 * Registers for device status notices and posts each to a window as a message with its own copy of
 * the camera id.
 */
#include "plugins/Panox/Wall/CameraOnlineRelay.h"

#include <string>

#include "Platform/Ui/WindowHandle.h"

namespace panox {

bool CameraOnlineRelay::Start(IBusiness* business, HWND window) {
    if (business == nullptr || business_ != nullptr) return false;
    // Window and key are set before registering, as a notice may come before that call returns.
    window_ = window;
    Key = static_cast<long>(window);
    const int rc = business->AddDeviceStatusListener(this);
    if (rc != 0) {
        business->WriteDebugLog(KV_LOG_DEBUG, "添加设备状态监听失败:<%d>", rc);
        return false;
    }
    business_ = business;
    return true;
}

void CameraOnlineRelay::Stop() {
    // Cleared first, so notices arriving during the removal are dropped.
    window_ = 0;
    if (business_ != nullptr) business_->RemoveDeviceStatusListener(Key);
    business_ = nullptr;
}

int CameraOnlineRelay::OnEncoderOnline(const char* deviceId, int status) {
    const HWND window = window_;
    if (deviceId == nullptr || window == 0) return 0;
    auto* id = new std::string(deviceId);
    if (!::PostMessage(window, WM_CAMERA_ONLINE, static_cast<WPARAM>(status),
                       reinterpret_cast<LPARAM>(id)))
        delete id;
    return 0;
}

}  // namespace panox
