#pragma once
// The settings window "播放器设置": frameless, 600 x 400, centred on its owner, a column of
// page buttons on the left and the pages on the right; each page saves by its own button.
#include <array>
#include <memory>

#include "Platform/Ui/DialogEx.h"
#include "UiKit/PngButton.h"

class CDlgBaseSet;
class CDlgPicture;
class CDlgKeyboard;

class CDlgSet : public CDialogEx {
public:
    static constexpr UINT kCloseId = 2001;
    static constexpr UINT kKeyboardPageId = 2002;
    static constexpr UINT kBasePageId = 2003;
    static constexpr UINT kPicturePageId = 2004;
    static constexpr int kWidth = 600;
    static constexpr int kHeight = 400;

    explicit CDlgSet(CWnd* parent = nullptr);
    ~CDlgSet() override;

    CDlgBaseSet* BasePage() const { return base_.get(); }
    CDlgPicture* PicturePage() const { return picture_.get(); }
    CDlgKeyboard* KeyboardPage() const { return keyboard_.get(); }
    // The button with that id (2001 to 2004).
    CPngButton& Button(UINT id) { return buttons_[static_cast<size_t>(id - kCloseId) % 4]; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDestroy() override;

private:
    void CreateButtons();
    void ShowPage(UINT buttonId);
    void LayoutControls();

    std::array<CPngButton, 4> buttons_;
    std::unique_ptr<CDlgBaseSet> base_;
    std::unique_ptr<CDlgPicture> picture_;
    std::unique_ptr<CDlgKeyboard> keyboard_;
};
