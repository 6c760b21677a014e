#pragma once
// CPowerStatic: a transparent label drawn with a point-size font, by default "宋体" 12 pt,
// white, right-aligned and vertically centred on one line.
#include <string>

#include "Platform/Ui/Static.h"

class CPowerStatic : public CStatic {
public:
    CPowerStatic() = default;

    BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent,
                UINT id = 0xFFFF) override;

    // Repaints, so that no trace of the old text stays.
    void SetText(const char* text);
    std::string GetText() const { return text_; }
    void SetTextFont(int pointSize, const char* face);
    void SetTextColor(COLORREF colour) { text_colour_ = colour; }
    void SetTextFormat(UINT format) { text_format_ = format; }
    UINT GetTextFormat() const { return text_format_; }

protected:
    void OnPaint() override;

private:
    std::string text_;
    int font_size_ = 12;
    std::string font_face_ = "宋体";
    UINT text_format_ = 38;  // DT_RIGHT | DT_VCENTER | DT_SINGLELINE
    COLORREF text_colour_ = RGB(255, 255, 255);
};
