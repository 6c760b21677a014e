#pragma once
// The player's main window: its own caption with five buttons, the play list on the left and
// the video view on the right with a splitter between them. It keeps the capture settings the
// other windows read and the colours of "config.xml".
#include <memory>
#include <string>
#include <vector>

#include "FilePlayer/Config/ColourConfig.h"
#include "FilePlayer/Config/ConfigData.h"
#include "Platform/Ui/DialogEx.h"
#include "Platform/Ui/Image.h"
#include "UiKit/PngButton.h"
#include "UiKit/SplitterControl.h"

class CDlgList;
class CDlgVideoView;
class CPlayerVideoWnd;

class CSpooletDlg : public CDialogEx {
public:
    static constexpr UINT kMaximiseId = 2009;
    static constexpr UINT kRestoreId = 2010;
    static constexpr UINT kMinimiseId = 2011;
    static constexpr UINT kCloseId = 2012;
    static constexpr UINT kMenuId = 2013;
    static constexpr UINT kSplitterId = 5001;
    static constexpr UINT kSettingsCommand = 6011;
    static constexpr UINT kManualCommand = 6012;
    static constexpr UINT kAboutCommand = 6013;
    static constexpr UINT kOpenFileCommand = 6014;
    static constexpr UINT kOpenFolderCommand = 6015;
    // The manual beside the program.
    static constexpr const char* kManualName = "Spoolet播放器.pdf";
    // What the operator is told when a configuration file under the program cannot be used.
    static constexpr const char* kConfigUnreadableText = "配置文件无法读取,已使用默认设置";
    static constexpr const char* kConfigDamagedText = "配置文件已损坏,原文件已另存";

    CSpooletDlg();
    ~CSpooletDlg() override;

    CDlgList* List() const { return list_.get(); }
    CDlgVideoView* View() const { return view_.get(); }
    CPngButton* CaptionButton(UINT id);
    CSplitterControl& Splitter() { return splitter_; }
    void LayoutChildren();
    void SetFullScreen(int on);
    // The capture command of a playback window, with the capture settings here.
    std::string CaptureIn(CPlayerVideoWnd& window);

    void PrepareCaptureFolder();
    void ReadColourConfig();
    void LoadConfigData();
    void SaveConfigData();
    bool IsTopmost() const;

    int isFullScreen = 0;
    int isListHidden = 0;
    ColourConfig colours;
    std::string PicDir;
    std::string PicFormat = "JPEG";
    long PicSpan = 10;
    long PicMax = 100;

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnDestroy() override;
    void OnCancel() override;

private:
    static constexpr UINT kMsgPlaceAtStart = WM_USER + 1100;
    static constexpr UINT kMsgTellOperator = WM_USER + 1101;

    void PlaceAtStart();
    // Each text once, in the player's message dialog, after the window has shown.
    void TellOperator(const char* text);
    void ShowNotices();
    void CreateChildren();
    void ShowMainMenu();
    void Maximise();
    void Restore();
    void CloseProgram();
    void OpenManual();
    void OnOpenFile();
    void OnOpenFolder();

    KvImage icon_;
    CPngButton maximise_;
    CPngButton restore_;
    CPngButton minimise_;
    CPngButton close_;
    CPngButton menu_;
    CSplitterControl splitter_;
    std::unique_ptr<CDlgList> list_;
    std::unique_ptr<CDlgVideoView> view_;
    CRect normal_;
    bool maximised_ = false;
    CSize regionSize_;
    std::vector<std::string> notices_;
};
