#pragma once
// The right-hand side of the main window: the tool bar on top, the video area in the middle
// and the control bar at the bottom.
#include <memory>

#include "Platform/Ui/DialogEx.h"

class CDlgVideo;
class CDlgVideoTool;
class CDlgVideoControl;

namespace spoolet {
// The keys of the video view, its bars, its area and its playback windows: Esc leaves full
// screen; neither Esc nor Enter ends one of these child dialogs, as the dialog manager would
// (it hides them, and the view would stand empty). True when the key was taken.
bool TakeViewKey(const MSG* msg);
}  // namespace spoolet

class CDlgVideoView : public CDialogEx {
public:
    static constexpr int kToolHeight = 36;
    static constexpr int kControlHeight = 75;

    explicit CDlgVideoView(CWnd* parent = nullptr);
    ~CDlgVideoView() override;

    CDlgVideo* Video() const { return video_.get(); }
    CDlgVideoTool* Tool() const { return tool_.get(); }
    CDlgVideoControl* Control() const { return control_.get(); }

    // The view's full-screen request: both bars hidden, the main window told.
    void EnterFullScreen();
    // Esc in a playback window while in full screen: both bars shown, the main window told.
    void LeaveFullScreen();
    void LayoutChildren();

    int fullScreen = 0;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;

private:
    std::unique_ptr<CDlgVideo> video_;
    std::unique_ptr<CDlgVideoTool> tool_;
    std::unique_ptr<CDlgVideoControl> control_;
};
