#pragma once
// CRecordInfoLabelBar: the strip over the record bars: step back, the scale, step forward and
// the two zoom buttons.
#include <QWidget>
#include <memory>

#include "Platform/Ui/WndT.h"
#include "UiKit/PngButton.h"
#include "plugins/Rewa/Records/RecordInfoScale.h"

class CRecordInfoLabelBar : public CWndT<QWidget> {
public:
    static constexpr UINT kScaleId = 20000, kStepForward = 20001, kStepBack = 20002,
                          kCompress = 20003, kStretch = 20004;
    static constexpr int kScaleLeft = 88, kScaleRight = 77;

    CRecordInfoLabelBar();
    ~CRecordInfoLabelBar() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, HMODULE skin);
    // Pixels left and right of the sliders' drawing area: 0, 0 without a scale.
    void GetTimeAreaMargins(int* left, int* right) const;
    void SetHoverSeconds(uint32_t seconds);
    void InvalidateScale();
    CRecordInfoScale* Scale() const { return scale_.get(); }
    CPngButton& Button(UINT id);

protected:
    int OnCreate(LPCREATESTRUCT cs) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool HasScale() const { return scale_ != nullptr && scale_->GetSafeHwnd() != 0; }

    HMODULE skin_ = 0;
    CPngButton back_, forward_, compress_, stretch_;
    COLORREF background_ = 0;
    std::unique_ptr<CRecordInfoScale> scale_;
};
