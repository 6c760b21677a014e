#pragma once
// Hands the business library's camera online notices to the strategy tree's window: the
// notice comes on the library's device-status thread, the tree changes on the GUI thread.
#include <atomic>

#include "Business/IBusiness.h"
#include "Platform/Ui/WinMessages.h"

namespace panox {

class CameraOnlineRelay : public IEncoderOnlineListener {
public:
    // wParam the status, lParam a heap std::string with the camera id, the receiver's to free.
    static constexpr UINT WM_CAMERA_ONLINE = WM_USER + 1503;

    CameraOnlineRelay() = default;
    ~CameraOnlineRelay() override { Stop(); }
    CameraOnlineRelay(const CameraOnlineRelay&) = delete;
    CameraOnlineRelay& operator=(const CameraOnlineRelay&) = delete;

    // Registers with the business library, posting to the window; false when refused.
    bool Start(IBusiness* business, HWND window);
    void Stop();
    int OnEncoderOnline(const char* deviceId, int status) override;

private:
    IBusiness* business_ = nullptr;  // not owned
    std::atomic<HWND> window_{0};
};

}  // namespace panox
