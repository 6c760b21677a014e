#pragma once
// CSearchEdit: a search box. An owner-drawn static with a two-line frame around an edit that
// holds the hint "搜索..." until it gets the focus, and a small button that clears the text.
// Every change of the text reaches the parent.
#include <string>

#include "Platform/Ui/Static.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/PngButton.h"

class CSearchEdit : public CStatic {
public:
    static constexpr UINT kEditId = 10001;
    static constexpr UINT kClearButtonId = 10000;
    static constexpr UINT kClearImage = 928;
    static constexpr int kTextLimit = 65;
    // Sent to the parent: wParam a const char* with the trimmed text (GBK), valid while the
    // message is handled; lParam 0.
    static constexpr UINT kSearchMessage = WM_USER + 10000;
    // The text a search message carries ("" for none).
    static const char* SearchTextOf(WPARAM wParam) {
        return wParam != 0 ? reinterpret_cast<const char*>(wParam) : "";
    }
    static const char* const kHint;

    CSearchEdit() = default;

    // Owner-drawn and hearing the mouse.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr) override;

    void SetResourceModule(HMODULE module) { resource_module_ = module; }
    void SetColors(COLORREF inner, COLORREF outer, COLORREF third);

    CCustomEdit& GetEdit() { return edit_; }
    CPngButton& GetClearButton() { return clear_button_; }
    bool IsHintCleared() const { return hint_cleared_; }

protected:
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

private:
    std::string TrimmedText() const;
    void SendSearch(const std::string& text);
    void ShowClearButton(bool show);
    void OnEditSetFocus();
    void OnEditKillFocus();
    void OnEditChange();
    void OnClearClicked();

    bool hint_cleared_ = false;
    COLORREF inner_colour_ = RGB(40, 138, 228);
    COLORREF outer_colour_ = RGB(40, 138, 228);
    COLORREF third_colour_ = RGB(0, 0, 0);
    CCustomEdit edit_;
    CPngButton clear_button_;
    HMODULE resource_module_ = 0;
};
