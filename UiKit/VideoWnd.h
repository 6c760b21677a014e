#pragma once
// CVideoWnd: the child window players draw video into (through its handle, from their own
// threads). Between frames it shows its background and an overlay text. Mouse input and the
// Esc key go to the parent, which owns the pane's behaviour.
#include <memory>
#include <string>

#include "Platform/Ui/Font.h"
#include "Platform/Ui/Static.h"

class CVideoWnd : public CStatic {
public:
    CVideoWnd();
    ~CVideoWnd() override;

    // A visible child with the notify style; false when the window cannot be made.
    virtual bool Create(const RECT& rect, CWnd* parent, UINT id);
    // Stores the overlay text (GBK) and repaints.
    void SetText(const std::string& text);
    const std::string& GetText() const { return text_; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;

    // Owners (the panes derived from this window) set these.
    COLORREF bk_colour_ = RGB(255, 84, 94);
    std::string text_;
    COLORREF text_colour_ = RGB(210, 210, 210);
    int font_size_ = 110;  // tenths of a point
    std::string font_face_ = "宋体";
    // An owner's own font; when it makes none, every window of the same size and face shares
    // one.
    CFont font_;

private:
    struct MeasuredText;

    CFont* TextFont();
    // The height of the text at the window's width, measured again only when the text, the
    // width or the font changed: a wall repaints many captions that stay as they were.
    int MeasuredHeight(CDC& dc, CFont* font, const CRect& area);
    // Sent, so the parent handles it before this window's own default handling.
    void ToParent(UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<MeasuredText> measured_;
};
