#pragma once
// The 36-pixel tool bar over the video area: the selected window's status line, the capture
// button, the burst and toolbox buttons (without action), the always-on-top pair and the
// full-screen button.
#include <array>
#include <string>

#include "Platform/Ui/DialogEx.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgVideoTool : public CDialogEx {
public:
    static constexpr UINT kCaptureId = 3001;
    static constexpr UINT kBurstId = 3002;
    static constexpr UINT kToolboxId = 3003;
    static constexpr UINT kAlwaysOnTopId = 3004;
    static constexpr UINT kFullScreenId = 3005;
    static constexpr UINT kNotOnTopId = 3006;
    static constexpr UINT kStatusId = 3007;

    explicit CDlgVideoTool(CWnd* parent = nullptr);

    // Burst and full screen enabled by the playing flag, capture also while paused (status 2);
    // then the text: 0 "准备就绪",
    // -1 "播放失败", 1 "播放 " and the file name, 2 "暂停 " and the file name.
    void SetStatus(int status, int playingFlag);
    void SetNotOnTop();
    void SetAlwaysOnTop();
    std::string StatusText() const { return status_.GetText(); }
    CFontStatic& Status() { return status_; }
    // The button with that id (3001 to 3006).
    CPngButton& Button(UINT id) { return buttons_[static_cast<size_t>(id - kCaptureId) % 6]; }

    int notOnTop = 1;
    int toolR = 0;
    int toolG = 0;
    int toolB = 0;
    std::string fileName;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;

private:
    void CreateButtons();
    void ShowOnTopPair();
    void LayoutControls();
    void PlaceMainWindow(HWND order);
    void Capture();

    CFontStatic status_;
    std::array<CPngButton, 6> buttons_;
};
