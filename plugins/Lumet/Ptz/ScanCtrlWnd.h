#pragma once
// ScanCtrlWnd: the scans tab of the PTZ panel. Scans 1 to 16 of the panel's camera with their
// stored names: run, stop, set the start and the end point (which stores the name) and
// delete them on the device; the names are kept in the client database.
#include <memory>
#include <vector>

#include "Common/Domain/LocalRecords.h"
#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/PngButton.h"
#include "plugins/Lumet/Ptz/PtzListWnd.h"

class ScanCtrlWnd : public CPtzListWnd {
public:
    static constexpr UINT kCallId = 2000;
    static constexpr UINT kStopId = 2001;
    static constexpr UINT kStartPointId = 2002;
    static constexpr UINT kEndPointId = 2003;
    static constexpr UINT kDeleteId = 2004;
    static constexpr UINT kListId = 2005;
    static constexpr int kScanCount = 16;
    static constexpr int kCmdRun = 33;
    static constexpr int kCmdStop = 34;
    static constexpr int kCmdStartPoint = 35;
    static constexpr int kCmdEndPoint = 36;
    static constexpr int kCmdDelete = 38;

    ScanCtrlWnd() : CPtzListWnd(kListId, lumet::ptz::EmergencyLog::kNonZero) {}
    ~ScanCtrlWnd() override;

    void LoadScans();
    void EnableControls(bool enabled);
    int StartPointScan() const { return start_point_; }
    CDlgCommonInfoTip* InfoTip() const { return info_tip_.get(); }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void Layout();
    void Send(int command, int number, const char* failure);
    void StartPoint();
    void EndPoint();
    void Delete();
    KvDOMAIN::CameraScan* FindStored(int number);

    CPngButton call_, stop_, start_, end_, delete_;
    std::unique_ptr<CDlgCommonInfoTip> info_tip_;
    std::vector<KvDOMAIN::CameraScan> scans_;
    int start_point_ = 0;
};
