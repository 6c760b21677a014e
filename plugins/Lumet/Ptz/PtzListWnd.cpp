/*
 * Provides the base on which the PTZ tabs build: a derived window creates its list and tip through
 * CreateListAndTip, places the list when its size changes, and calls CheckRight before a command.
 * The skin, business manager and camera are members read at the time of use.
 */
#include "plugins/Lumet/Ptz/PtzListWnd.h"

#include "Platform/Ui/CommonNotify.h"

void CPtzList::OnRButtonDown(UINT flags, CPoint point) {
    CListCtrlCl::OnRButtonDown(flags, point);
    const int row = HitTest(point);
    if (row >= 0) lumet::ptz::SelectOnlyRow(*this, row);
    CWnd* parent = GetParent();
    if (parent == nullptr) return;
    NMHDR header;
    header.hwndFrom = GetSafeHwnd();
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header.code = NM_RCLICK;
    // SendMessage returns only after the parent has handled the notice, so the header may live on
    // the stack. A click beside the rows is reported too, with the selection unchanged.
    parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

CPtzListWnd::~CPtzListWnd() = default;

bool CPtzListWnd::CreateListAndTip(const lumet::ptz::Column* columns) {
    colours_ = lumet::ptz::ReadBandColours();
    if (!lumet::ptz::CreatePtzList(list_, this, list_id_, columns)) return false;
    tip_ = std::make_unique<CDlgOperateTip>();
    // The tip is optional: if it cannot be created the window works on, and refusals are simply
    // not shown.
    if (!tip_->CreateTip(skin_, this)) tip_.reset();
    return true;
}

void CPtzListWnd::PlaceList(int listTop) {
    if (list_.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    list_.MoveWindow(c.left + 3, c.top + listTop, c.Width() - 6, c.Height() - listTop - 3);
}

bool CPtzListWnd::CheckRight() {
    lumet::ptz::CheckContext context;
    context.business = business_;
    context.cameraId = camera_id_;
    context.tip = tip_.get();
    context.skin = skin_;
    context.parent = this;
    context.log = log_;
    return lumet::ptz::CheckPtzRight(context);
}

int CPtzListWnd::SelectedNumber() const { return lumet::ptz::FirstSelectedRow(list_) + 1; }

void CPtzListWnd::OnPaint() { lumet::ptz::PaintBand(*this, colours_); }

void CPtzListWnd::OnDestroy() {
    CCommonWnd::OnDestroy();
    if (tip_ != nullptr) tip_->DestroyWindow();
    tip_.reset();
}
