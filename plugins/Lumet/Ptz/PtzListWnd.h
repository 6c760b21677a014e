#pragma once
// CPtzListWnd: what the preset, tour, track and scan windows of the PTZ panel share: the skin
// module and business manager the panel hands them, the camera they act on, the band they
// paint, their report list, the operation tip that shows refusals and the check run before
// each command.
#include <memory>

#include "UiKit/CommonWnd.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/ListCtrlCl.h"
#include "plugins/Lumet/Ptz/PtzShared.h"

class IBusiness;

// The windows' list: a right click on a row selects it and tells the parent (NM_RCLICK), which
// the kit's list leaves to its owner.
class CPtzList : public CListCtrlCl {
protected:
    void OnRButtonDown(UINT flags, CPoint point) override;
};

class CPtzListWnd : public CCommonWnd {
public:
    ~CPtzListWnd() override;

    // Before Create.
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    void SetBusiness(IBusiness* business) { business_ = business; }
    // Identifiers over 20 characters are refused.
    void SetCameraId(const char* cameraId) { lumet::ptz::CopyCameraId(camera_id_, cameraId); }
    const char* GetCameraId() const { return camera_id_; }

    CPtzList& List() { return list_; }
    CDlgOperateTip* Tip() const { return tip_.get(); }

protected:
    CPtzListWnd(UINT listId, lumet::ptz::EmergencyLog log) : list_id_(listId), log_(log) {}

    // Creates the list with its columns and the tip; derived windows add their buttons.
    bool CreateListAndTip(const lumet::ptz::Column* columns);
    // The list from (3, listTop) to (right - 3, bottom - 3).
    void PlaceList(int listTop);
    bool CheckRight();
    int SelectedNumber() const;  // first selected row + 1, 0 without a selection
    void Fail(const char* text) { ShowNotice(skin_, this, text); }

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDestroy() override;

    HMODULE skin_ = 0;
    IBusiness* business_ = nullptr;  // not owned
    char camera_id_[lumet::ptz::kCameraIdChars + 1] = {};
    CPtzList list_;

private:
    UINT list_id_;
    lumet::ptz::EmergencyLog log_;
    lumet::ptz::BandColours colours_;
    std::unique_ptr<CDlgOperateTip> tip_;
};
