#pragma once
// TourCtrlWnd: the tours tab of the PTZ panel. Sixteen tour paths of the panel's camera; the
// chosen path's points, read from the client database, with start and stop on the device,
// adding a point chosen among the camera's presets, deleting one (the list's context menu)
// and clearing the path. Every change goes to the device first, then into the database.
#include <vector>

#include "Platform/Ui/ComboBox.h"
#include "Platform/Ui/ScrollCodes.h"
#include "Platform/Ui/Font.h"
#include "UiKit/PngButton.h"
#include "plugins/Lumet/Ptz/PtzListWnd.h"

class TourCtrlWnd : public CPtzListWnd {
public:
    static constexpr UINT kStartId = 2000;
    static constexpr UINT kStopId = 2001;
    static constexpr UINT kListId = 2003;
    static constexpr UINT kPathBoxId = 2004;
    static constexpr UINT kAddId = 2005;
    static constexpr UINT kClearId = 2006;
    static constexpr UINT kDeletePointId = 2010;
    static constexpr int kPathCount = 16;
    static constexpr int kCmdAddPoint = 22;
    static constexpr int kCmdDeletePoint = 25;
    static constexpr int kCmdStart = 26;
    static constexpr int kCmdStop = 27;

    TourCtrlWnd() : CPtzListWnd(kListId, lumet::ptz::EmergencyLog::kNegative) {}

    void LoadTourPoints();
    void EnableControls(bool enabled);
    CComboBox& PathBox() { return path_box_; }
    int PathNumber() const { return path_box_.GetCurSel() + 1; }
    // The preset numbers of the list's rows, in row order.
    const std::vector<int>& PointPresets() const { return points_; }

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnDestroy() override;

private:
    void Layout();
    void Start();
    void Stop();
    void AddPoint();
    void DeletePoint();
    void ClearPoints();
    void ShowPointMenu();

    CPngButton start_, stop_, add_, clear_;
    CComboBox path_box_;
    CFont path_font_;
    std::vector<int> points_;
};
