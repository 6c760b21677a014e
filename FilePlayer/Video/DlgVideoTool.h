#pragma once
// The 36-pixel tool bar over the video area: the selected window's status line and the
// always-on-top state of the main window.
#include <string>

#include "Platform/Ui/DialogEx.h"
#include "UiKit/FontStatic.h"

class CDlgVideoTool : public CDialogEx {
public:
    static constexpr UINT kStatusId = 3007;

    explicit CDlgVideoTool(CWnd* parent = nullptr);

    // 0 "准备就绪", -1 "播放失败", 1 "播放 " and the file name, 2 "暂停 " and the file name.
    void SetStatus(int status, int playingFlag);
    void SetNotOnTop();
    void SetAlwaysOnTop();
    std::string StatusText() const { return status_.GetText(); }

    int notOnTop = 1;
    int toolR = 0;
    int toolG = 0;
    int toolB = 0;
    std::string fileName;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void LayoutControls();
    void PlaceMainWindow(HWND order);

    CFontStatic status_;
};
