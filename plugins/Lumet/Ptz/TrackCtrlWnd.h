#pragma once
// TrackCtrlWnd: the tracks tab of the PTZ panel. Tracks 1 to 16 of the panel's camera with
// their stored names: run, stop, record ("编辑轨迹") and save them on the device; the names
// are kept in the client database.
#include <vector>

#include "Common/Domain/LocalRecords.h"
#include "UiKit/PngButton.h"
#include "plugins/Lumet/Ptz/PtzListWnd.h"

class TrackCtrlWnd : public CPtzListWnd {
public:
    static constexpr UINT kCallId = 2000;
    static constexpr UINT kStopId = 2001;
    static constexpr UINT kEditId = 2002;
    static constexpr UINT kSaveId = 2003;
    static constexpr UINT kListId = 2004;
    static constexpr UINT kDeleteId = 2005;
    static constexpr int kTrackCount = 16;
    static constexpr int kCmdRecord = 28;
    static constexpr int kCmdSave = 29;
    static constexpr int kCmdRun = 30;
    static constexpr int kCmdStop = 31;

    TrackCtrlWnd() : CPtzListWnd(kListId, lumet::ptz::EmergencyLog::kNonZero) {}

    void LoadTracks();
    // The delete button stays as it is: a stored name can always go.
    void EnableControls(bool enabled);
    int RecordingTrack() const { return recording_; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void Send(int command, int parameter, const char* failure);
    void Edit();
    void Save();
    void Delete();
    KvDOMAIN::CameraTrack* FindStored(int number);

    CPngButton call_, stop_, edit_, save_, delete_;
    std::vector<KvDOMAIN::CameraTrack> tracks_;
    int recording_ = 0;
};
