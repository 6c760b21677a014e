#pragma once
// The player's three message dialogs, one family in its dark style with the title "提醒":
// CDlgError shows the caller's text, CDlgFileExist the missing file, CDlgWarn asks before the
// play list is cleared.
#include <string>

#include "Platform/Ui/DialogEx.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgNotice : public CDialogEx {
public:
    static constexpr UINT kMessageId = 9001;
    static constexpr UINT kOkId = 10010;
    static constexpr UINT kCloseId = 10011;
    static constexpr UINT kRightId = 10012;

    CPngButton& CloseButton() { return close_; }
    CPngButton& OkButton() { return ok_; }
    CPngButton& RightButton() { return right_; }
    std::string MessageText() const { return message_; }

    BOOL OnInitDialog() override;

protected:
    // The right-hand button's caption, whether "确定" stands left of it and whether it answers
    // OK.
    CDlgNotice(UINT templateId, CWnd* parent, std::string message, const char* rightCaption,
               bool withOk, bool rightIsOk);

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    std::string message_;

private:
    CFontStatic text_;
    CPngButton close_;
    CPngButton ok_;
    CPngButton right_;
    const char* right_caption_;
    bool with_ok_;
    bool right_is_ok_;
};

class CDlgError : public CDlgNotice {
public:
    explicit CDlgError(CWnd* parent = nullptr);
    // Before the dialog opens.
    void SetMessage(const std::string& text) { message_ = text; }
};

class CDlgFileExist : public CDlgNotice {
public:
    explicit CDlgFileExist(CWnd* parent = nullptr);
};

class CDlgWarn : public CDlgNotice {
public:
    explicit CDlgWarn(CWnd* parent = nullptr);
};

namespace spoolet {
// What the family shares with the about box: the dark body, the band with its title.
void PaintDialogBand(CWnd& wnd, COLORREF band, bool separator, const char* title);
constexpr COLORREF kDialogBody = RGB(23, 39, 54);
constexpr COLORREF kDialogText = RGB(208, 211, 222);
constexpr int kDialogBandHeight = 25;
}  // namespace spoolet
