/*
 * Hosts the rows of record sliders and scrolls them as one block. OnInitDialog creates the
 * sliders, OnSize stacks them, and OnVScroll moves them by what ContentScroll works out. Records,
 * labels and play requests find their row through Slider, which yields null for a window number
 * out of range or while the rows do not exist. The scroll bar holds the current row offset, and
 * both layout and scrolling read it from there.
 */
#include "plugins/Rewa/Records/DlgRecordInfoContent.h"

#include <mutex>

#include "Common/Technic/TimeText.h"
#include "plugins/Rewa/Hub/RecordSpan.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/ScrollBar.h"
#include "UiKit/SkinXml.h"

namespace rewa {

// In every case dy is (old position - new position) * pitch, which keeps the rows in line with the
// scroll bar. Steps that would pass an end are cut to it: page up from 2 gives position 0 and 52
// pixels down, page down from 9 gives position 12 and 78 pixels up.
ScrollMove ContentScroll(UINT code, int p, int trackPos) {
    constexpr int pitch = CDlgRecordInfoContent::kRowPitch;
    constexpr int last = CDlgRecordInfoContent::kMaxScroll;
    constexpr int page = CDlgRecordInfoContent::kPageRows;
    switch (code) {
    case SB_LINEUP: return p - 1 >= 0 ? ScrollMove{p - 1, pitch} : ScrollMove{p, 0};
    case SB_LINEDOWN: return p + 1 <= last ? ScrollMove{p + 1, -pitch} : ScrollMove{p, 0};
    case SB_PAGEUP: return p - page >= 0 ? ScrollMove{p - page, page * pitch} : ScrollMove{0, p * pitch};
    case SB_PAGEDOWN:
        return p + page <= last ? ScrollMove{p + page, -page * pitch}
                                : ScrollMove{last, -(last - p) * pitch};
    // trackPos is taken as it comes, without a range check: dragging from 2 to 5 moves the rows up
    // by 78 pixels.
    case SB_THUMBTRACK: return ScrollMove{trackPos, (p - trackPos) * pitch};
    case SB_TOP: return ScrollMove{0, p * pitch};
    case SB_BOTTOM: return ScrollMove{last, (p - last) * pitch};
    // Other codes, such as SB_ENDSCROLL, leave the rows where they are.
    default: return ScrollMove{p, 0};
    }
}

}  // namespace rewa

CDlgRecordInfoContent::CDlgRecordInfoContent() : CDialog(kTemplateId) {
    static std::once_flag once;
    // The template is registered once per process, however many of these dialogs are constructed.
    std::call_once(once, [] {
        RegisterDialogTemplate(kTemplateId, DialogTemplate{WS_CHILD | WS_VSCROLL, 0, 0, 0});
    });
}

CDlgRecordInfoContent::~CDlgRecordInfoContent() = default;

BOOL CDlgRecordInfoContent::Create(CWnd* parent) { return CDialog::Create(kTemplateId, parent); }

BOOL CDlgRecordInfoContent::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle parentStyle;
    // Set before the skin is asked, so this colour stands if the call leaves the style untouched.
    parentStyle.bkColor = SkinColor{36, 38, 42};
    SkinXml::GetInstance()->GetWindowStyle("Function", "PlayBack", "RecordInfoParent",
                                           parentStyle);
    background_ = parentStyle.bkColor.ToColorRef();
    RecordInfoSliderStyle sliderStyle;
    sliderStyle.color1 = SkinColor{48, 50, 56};
    SkinXml::GetInstance()->GetRecordInfoSliderStyle("Function", "PlayBack", "RecordInfoSlider",
                                                     sliderStyle);
    sliderColour_ = sliderStyle.color1.ToColorRef();
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = kMaxScroll;
    // A scroll bar can reach nMax - nPage + 1, so a page of 1 makes the full 12 rows reachable; a
    // larger page would stop it short.
    info.nPage = 1;
    info.nPos = 0;
    SetScrollInfo(SB_VERT, &info, TRUE);
    for (int i = 0; i < kSliders; ++i) {
        auto slider = std::make_unique<CRecordInfoSlider>();
        // The sliders take the business and skin pointers here, so both must be set on this dialog
        // before Create. Setting them later does not reach existing sliders.
        slider->SetBusiness(business_);
        slider->SetSkinModule(skin_);
        slider->SetBkColor(sliderColour_);
        // Created with no size; OnSize gives each row its place. The control ids run from 20000 to
        // 20015.
        slider->Create(WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), this, 20000 + i);
        slider->SetWindowIndex(i + 1);
        slider->ShowWindow(SW_SHOW);
        sliders_[i] = std::move(slider);
    }
    return TRUE;
}

// Windows count from 1: window 1 is slot 0 and window 16 is slot 15, while 0 and 17 give null.
// Slots are also null before OnInitDialog and after OnDestroy, so callers must check.
CRecordInfoSlider* CDlgRecordInfoContent::Slider(int window) const {
    return window >= 1 && window <= kSliders ? sliders_[window - 1].get() : nullptr;
}

void CDlgRecordInfoContent::OnDestroy() {
    for (auto& slider : sliders_) {
        // The window is destroyed while its object still exists; only then is the object released.
        if (slider != nullptr) slider->DestroyWindow();
        slider.reset();
    }
    CDialog::OnDestroy();
}

void CDlgRecordInfoContent::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    // Rows are first placed as if unscrolled, at 0, 26, 52 and so on, then moved together by the
    // scroll offset below.
    long y = c.top;
    for (auto& slider : sliders_) {
        if (slider == nullptr || slider->GetSafeHwnd() == 0) continue;
        slider->MoveWindow(c.left, y, c.Width(), kRowHeight);
        y += kRowPitch;
    }
    // The rows keep their scrolled place.
    const int p = GetScrollPos(SB_VERT);
    // At position 3 the rows move up by 78 pixels. Without this a resize would show the top rows
    // while the scroll bar still stood at 3.
    if (p != 0) ScrollWindow(0, -p * kRowPitch);
}

LRESULT CDlgRecordInfoContent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_VSCROLL) {
        // The high word carries a 16-bit thumb position, which ContentScroll uses for
        // SB_THUMBTRACK alone.
        OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgRecordInfoContent::OnVScroll(UINT code, int trackPos) {
    // The old position must be read before SetScrollPos changes it, since the distance to move is
    // worked out from it.
    const rewa::ScrollMove move = rewa::ContentScroll(code, GetScrollPos(SB_VERT), trackPos);
    if (move.dy != 0) ScrollWindow(0, move.dy);
    SetScrollPos(SB_VERT, move.position, TRUE);
}

void CDlgRecordInfoContent::SetSliderMargin(int left, int right) {
    for (auto& slider : sliders_)
        if (slider != nullptr) slider->SetMargin(left, right);
}

void CDlgRecordInfoContent::ClearAll() {
    for (auto& slider : sliders_) {
        if (slider == nullptr) continue;
        slider->ClearMarks();
        slider->Invalidate(FALSE);
    }
}

void CDlgRecordInfoContent::InvalidateSliders() {
    for (auto& slider : sliders_)
        if (slider != nullptr) slider->Invalidate(FALSE);
}

void CDlgRecordInfoContent::SetRecordInfo(int window, std::vector<KvDOMAIN::RecordInfo> records) {
    CRecordInfoSlider* slider = Slider(window);
    // An empty list returns before ClearMarks, so the row keeps the segments it had.
    if (slider == nullptr || records.empty()) return;
    slider->ClearMarks();
    for (const KvDOMAIN::RecordInfo& r : records)
        slider->AddMark(static_cast<uint32_t>(HlvTimeToUtc(r.StartTime)),
                        static_cast<uint32_t>(HlvTimeToUtc(r.EndTime)), r.Type);
    InvalidateSliders();
}

// A label whose times do not parse gets no segment.
void CDlgRecordInfoContent::SetRecordMark(int window, std::vector<KvDOMAIN::RecordMark> marks) {
    CRecordInfoSlider* slider = Slider(window);
    if (slider == nullptr) return;
    // Cleared even when the new list is empty, so passing no labels empties the row.
    slider->ClearMarks();
    for (const KvDOMAIN::RecordMark& m : marks) {
        long start = 0, end = 0;
        if (!ParseLabelSeconds(m.StartTime, &start) || !ParseLabelSeconds(m.EndTime, &end))
            continue;
        slider->AddMark(static_cast<uint32_t>(start), static_cast<uint32_t>(end), 1);
    }
    slider->Invalidate(FALSE);
}

void CDlgRecordInfoContent::PlayRecord(int window, uint32_t start, uint32_t end) {
    if (CRecordInfoSlider* slider = Slider(window)) slider->PlayRecord(start, end);
}

void CDlgRecordInfoContent::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CDlgRecordInfoContent::OnEraseBkgnd(CDC*) { return TRUE; }
