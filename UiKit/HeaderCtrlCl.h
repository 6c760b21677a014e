#pragma once
// CHeaderCtrlCl: the heading row of the kit's lists: every cell a vertical colour gradient
// from a top colour down by a fixed step per pixel row, the list's own heading texts in
// "宋体", and a height that is the system header's times a factor.
#include <string>
#include <vector>

#include "Platform/Ui/ListCtrl.h"

class CFont;

class CHeaderCtrlCl : public CHeaderCtrl {
public:
    CHeaderCtrlCl() = default;

    void AddHeading(const std::string& text, char alignment);
    const std::vector<std::string>& Headings() const { return headings_; }
    const std::string& AlignmentCodes() const { return alignments_; }
    void SetBackground(int r, int g, int b, int step);
    void SetHeightFactor(float factor) { height_factor_ = factor; }
    void SetFont(int height, int width);
    void SetTextColor(COLORREF colour) { text_colour_ = colour; }
    // The colour of a pixel row of a heading cell, counted from its top.
    COLORREF GradientAt(int row) const;

    int Layout(int systemHeight) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    // Room for what a heading shows before its text; the text rectangle may be narrowed.
    virtual void DrawHeadingExtras(CDC* dc, int item, CRect& textRect);
    void FillGradient(CDC* dc, long left, long right, long top, long bottom) const;

private:
    std::vector<std::string> headings_;
    std::string alignments_;
    int top_r_ = 171;
    int top_g_ = 199;
    int top_b_ = 235;
    int step_ = 8;
    float height_factor_ = 1.0f;
    int font_height_ = 15;
    int font_width_ = 0;
    COLORREF text_colour_ = RGB(0, 0, 0);
};
