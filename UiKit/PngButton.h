#pragma once
// CPngButton: an owner-drawn button whose look is one PNG strip of equal frames (normal,
// hover, pressed, disabled) with an optional caption over it. Clicks reach the parent as
// WM_COMMAND (id, BN_CLICKED); on request the parent also hears of presses and of the mouse
// leaving. The user creates the window with BS_OWNERDRAW.
#include <memory>
#include <string>

#include "Platform/Ui/Button.h"
#include "Platform/Ui/Image.h"
#include "UiKit/CustomToolTipPlain.h"

class CPngButton : public CButton {
public:
    static constexpr int kPushButton = 0;
    static constexpr int kTwoState = 1;
    // Sent to the parent when notify click is on: wParam the key flags, lParam a POINT* with
    // the press in screen coordinates, valid while the message is handled.
    static constexpr UINT kLeftPressMessage = WM_USER + 2080;
    static constexpr UINT kRightPressMessage = WM_USER + 2083;
    // Paths of LoadImageFromFile: at most this many bytes; longer ones are refused.
    static constexpr size_t kMaxPath = 259;

    CPngButton() = default;
    ~CPngButton() override;

    // The strip of a skin module (or of the current resource module); the window keeps its
    // size.
    bool LoadImageFromResource(HMODULE module, UINT id);
    bool LoadImageFromResource(UINT id);
    // A PNG file (GBK path); the window takes the size of one frame.
    bool LoadImageFromFile(const char* path);

    void SetButtonText(const char* text);
    std::string GetButtonText() const { return caption_; }
    CPngButton& SetTextEnabled(bool enabled);
    void SetTextFont(const char* face, int size, COLORREF colour);
    void GetTextFont(std::string* face, int* size, COLORREF* colour) const;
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
    CPngButton& SetNotifyParentClick(bool notify);
    CPngButton& SetNotifyParentMouseLeave(bool notify);
    // The plain tooltip of the button; null leaves it as it was. The flag has no effect.
    void SetToolTipText(const char* text, BOOL unused);
    void EnsureToolTip();
    CustomToolTipPlain* GetToolTip() const { return tooltip_.get(); }

    // The file player's behaviour: points where the strip is fully transparent are not part
    // of the button (moves, hover and presses there are ignored).
    CPngButton& SetIgnoreTransparentPoints(bool ignore);
    // A strip drawn at a size other than the window's: each frame stretched over the client
    // area, the caption laid out in it, transparent points found at the matching image point.
    CPngButton& SetFitToWindow(bool fit);
    // Off in the file player: leaving refreshes the button only, not the parent under it.
    CPngButton& SetRefreshParentOnLeave(bool refresh);

    int GetFrameWidth() const { return frame_width_; }
    int GetImageWidth() const { return image_.GetWidth(); }
    int GetImageHeight() const { return image_.GetHeight(); }
    CRect GetPlacement() const { return placement_; }
    bool IsHovered() const { return hovered_; }
    bool IsTracking() const { return tracking_; }
    // The frame DrawItem shows for a draw request's item state.
    int ChooseFrame(UINT itemState) const;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnDestroy() override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;

private:
    bool IsTransparentPoint(const CPoint& point) const;
    void NotifyPress(UINT message, UINT flags, CPoint point);
    void SetImage(const KvImage& image);

    bool tracking_ = false;
    bool hovered_ = false;
    bool selected_ = false;
    int frame_width_ = 0;
    KvImage image_;
    CRect placement_;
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
    std::unique_ptr<CustomToolTipPlain> tooltip_;
    bool notify_mouse_leave_ = false;
    bool notify_click_ = false;
    bool ignore_transparent_ = false;
    bool refresh_parent_on_leave_ = true;
    bool fit_to_window_ = false;
};
