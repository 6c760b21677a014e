#pragma once
// CPngButton: an owner-drawn button whose look is one PNG strip of equal frames (normal,
// hover, pressed, disabled) with an optional caption over it. Clicks reach the parent as
// WM_COMMAND (id, BN_CLICKED).
#include <string>

#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"

class CPngButton : public CButton {
public:
    static constexpr int kPushButton = 0;
    static constexpr int kTwoState = 1;

    CPngButton() = default;

    // The strip of a skin module; the window keeps its size.
    bool LoadImageFromResource(HMODULE module, UINT id);

    void SetButtonText(const char* text);
    std::string GetButtonText() const { return caption_; }
    CPngButton& SetTextEnabled(bool enabled);
    void SetTextFont(const char* face, int size, COLORREF colour);
    CPngButton& SetTextFormat(UINT format);
    // Takes effect at the next load; counts below 1 count as 1.
    CPngButton& SetImageCount(int count);
    CPngButton& SetButtonMode(int mode);
    CPngButton& SetChecked(bool checked);
    bool IsChecked() const { return checked_; }
    void SetTextLeftMargin(int pixels) { left_inset_ = pixels; }
    void SetTextRightMargin(int pixels) { right_inset_ = pixels; }
    void SetSelected(bool selected);
    bool IsSelected() const { return selected_; }
    // The plain tooltip of the button; null leaves it as it was.
    void SetToolTipText(const char* text, BOOL unused);

    int GetFrameWidth() const { return frame_width_; }
    int GetImageHeight() const { return image_.GetHeight(); }
    bool IsHovered() const { return hovered_; }
    // The frame DrawItem shows for a draw request's item state.
    int ChooseFrame(UINT itemState) const;

protected:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    bool tracking_ = false;
    bool hovered_ = false;
    bool selected_ = false;
    int frame_width_ = 0;
    KvImage image_;
    std::string caption_;
    std::string font_face_ = "Tahoma";
    int font_size_ = 9;
    COLORREF text_colour_ = RGB(0, 0, 0);
    UINT text_format_ = 37;  // DT_CENTER | DT_VCENTER | DT_SINGLELINE
    int frame_count_ = 4;
    int mode_ = kPushButton;
    bool checked_ = false;
    int right_inset_ = 0;
    int left_inset_ = 10;
    bool caption_settable_ = true;
};
