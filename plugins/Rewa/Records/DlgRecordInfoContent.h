#pragma once
// CDlgRecordInfoContent: the sixteen record time sliders, one per playback window, as rows
// of 25 pixels on a 26-pixel pitch under a vertical scroll bar (0 to 12 rows up). It routes
// records, labels, clears and play requests to the slider of their window.
#include <array>
#include <memory>
#include <vector>

#include "Common/Domain/RecordingRecords.h"
#include "Platform/Ui/Dialog.h"
#include "plugins/Rewa/Records/RecordInfoSlider.h"

class IBusiness;

namespace rewa {

struct ScrollMove {
    int position;
    int dy;  // pixels the contents move down (negative: up)
};
// The new position and the move of one scroll request at position p.
ScrollMove ContentScroll(UINT code, int p, int trackPos);

}  // namespace rewa

class CDlgRecordInfoContent : public CDialog {
public:
    static constexpr UINT kTemplateId = 1018;
    static constexpr int kSliders = 16, kRowHeight = 25, kRowPitch = 26, kMaxScroll = 12,
                         kPageRows = 5;

    CDlgRecordInfoContent();
    ~CDlgRecordInfoContent() override;

    void SetBusiness(IBusiness* business) { business_ = business; }
    void SetSkinModule(HMODULE skin) { skin_ = skin; }
    BOOL Create(CWnd* parent);
    void SetSliderMargin(int left, int right);
    void ClearAll();
    void InvalidateSliders();
    void SetRecordInfo(int window, std::vector<KvDOMAIN::RecordInfo> records);
    void SetRecordMark(int window, std::vector<KvDOMAIN::RecordMark> marks);
    void PlayRecord(int window, uint32_t start, uint32_t end);
    CRecordInfoSlider* Slider(int window) const;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnVScroll(UINT code, int trackPos);

    IBusiness* business_ = nullptr;  // not owned
    HMODULE skin_ = 0;
    COLORREF background_ = 0, sliderColour_ = 0;
    std::array<std::unique_ptr<CRecordInfoSlider>, kSliders> sliders_;  // slot i: window i + 1
};
