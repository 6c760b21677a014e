#pragma once
// What the alarm window tests share: the skin, the business double, a frame window that
// records what the alarm windows send it, and the sound requests.
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Alarm/AlarmPopupInfo.h"
#include "Platform/Audio/PlaySound.h"
#include "UiKit/tests/KitTestSupport.h"

namespace alarmtest {

inline ALARM_TYPE_INFO TypeRow(int type, bool alone, bool subscribed, std::string path = "") {
    ALARM_TYPE_INFO row;
    row.nAlarmType = type;
    row.bIsShowAlone = alone;
    row.bIsSubscibed = subscribed;
    row.strPath = std::move(path);
    return row;
}

inline KvDOMAIN::ClientTriggerInfo Notice(const char* id, const char* name, int type,
                                          std::vector<std::string> cameras = {},
                                          int deviceType = 131) {
    KvDOMAIN::ClientTriggerInfo n;
    std::snprintf(n.DeviceID, sizeof n.DeviceID, "%s", id);
    n.DeviceName = name;
    n.AlarmType = type;
    n.DeviceType = deviceType;
    n.Time = "2026-12-17 04:30:00";
    n.CameraList = std::move(cameras);
    return n;
}

// The main frame's stand-in: keeps every pop-up record it is posted.
class FrameWnd : public uitest::RecordingWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_ALARM_POPUP)
            popups.emplace_back(reinterpret_cast<AlarmPopupInfo*>(wParam));
        return RecordingWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<AlarmPopupInfoPtr> popups;
};

// Sound requests as the player hears them.
class SoundLog {
public:
    SoundLog() {
        kvaudio::SetPlaySoundObserver([this](const std::string& file, unsigned flags) {
            std::lock_guard<std::mutex> guard(lock_);
            requests_.emplace_back(file, flags);
        });
    }
    ~SoundLog() {
        kvaudio::SetPlaySoundObserver(nullptr);
        kvaudio::StopPlaySound();
    }
    std::vector<std::pair<std::string, unsigned>> Requests() {
        std::lock_guard<std::mutex> guard(lock_);
        return requests_;
    }

private:
    std::mutex lock_;
    std::vector<std::pair<std::string, unsigned>> requests_;  // guarded by lock_
};

class AlarmWindowTest : public kittest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        business_.UserName = "admin";
        business_.Password = "secret";
    }
    void TearDown() override { KitTest::TearDown(); }

    FakeBusiness business_;
};

}  // namespace alarmtest
