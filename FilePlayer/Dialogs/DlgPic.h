#pragma once
// The capture note: a small popup above the task bar that shows a picture's full path for five
// seconds after a capture; a click on the path opens the picture's folder.
#include <string>

#include "Platform/Ui/DialogEx.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgPic : public CDialogEx {
public:
    static constexpr UINT kCloseId = 10011;
    static constexpr UINT kPathId = 9001;
    static constexpr UINT kHideTimer = 1;
    static constexpr UINT kShownMs = 5000;

    CDlgPic();

    // Moves the note, without resizing it, 300 pixels left of the screen's right edge and 176
    // above its bottom, further in by the task bar on the right or at the bottom.
    void PlaceAboveTaskbar();
    void SetPicturePath(const std::string& path);
    std::string PicturePath() const { return picturePath_; }
    CFontStatic& PathText() { return path_; }
    CPngButton& CloseButton() { return close_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnTimer(UINT_PTR id) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void LayoutControls();
    void OpenFolder();

    CPngButton close_;
    CFontStatic path_;
    std::string picturePath_;
};

namespace spoolet {
// The folder of a picture: its path cut at the last '/', the whole path without one.
std::string PictureFolder(const std::string& path);
}  // namespace spoolet
