#pragma once
// CBmpProgCtrl: a progress bar of two bitmaps, the background stretched over the control and
// the left part of the foreground over the part done.
#include "Platform/Ui/Bitmap.h"
#include "Platform/Ui/Static.h"

class CBmpProgCtrl : public CStatic {
public:
    CBmpProgCtrl() = default;

    void SetRange(int minimum, int maximum);
    int GetRangeMin() const { return min_; }
    int GetRangeMax() const { return max_; }
    void SetPos(int position);
    int GetPos() const { return pos_; }
    void SetStep(int step) { step_ = step; }
    // Adds the step; false when that passed the maximum (the position stops there).
    bool StepIt();

    BOOL LoadBackground(HMODULE module, UINT id);
    BOOL LoadForeground(HMODULE module, UINT id);
    CBitmap& Background() { return background_; }
    CBitmap& Foreground() { return foreground_; }

    // (position - minimum) / (maximum - minimum) within [0, 1]; 0 for an empty range.
    double Fraction() const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;

private:
    int min_ = 0;
    int max_ = 100;
    int step_ = 1;
    int pos_ = 0;
    CBitmap background_;
    CBitmap foreground_;
};
