#pragma once
// CDlgFileInfoTip: what the snapshot and the record tip share. The tip names a saved file by
// a link; a press on the link shows the file in the desktop's file manager, once per showing.
// A tip exists in one of two forms:
//   - one per process (the live pane's): the derived class's GetInstance(skin module) makes it
//     on first use, hidden, without parent; DestroyInstance() ends it (the plug-in's
//     UnInitPlugIn), a later GetInstance makes a new one;
//   - one per owner (the playback windows'): construct it, then CreateTip(skin module, owner).
// Then ShowTip(path, canOpen) shows it in the bottom-right corner of the screen. GUI thread.
#include <string>

#include "UiKit/DlgInfoTip.h"
#include "UiKit/LinkFontStatic.h"

class CDlgFileInfoTip : public CDlgInfoTip {
public:
    static constexpr UINT kLinkId = 2000;

    // The hidden window, with the owner as its parent (null: none).
    BOOL CreateTip(HMODULE skinModule, CWnd* owner);

    const std::string& GetFilePath() const { return file_path_; }
    bool CanOpen() const { return can_open_; }
    std::string GetLinkText() const { return link_.GetText(); }
    CLinkFontStatic& Link() { return link_; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    explicit CDlgFileInfoTip(CWnd* parent);

    virtual void StyleLink(CLinkFontStatic& link) = 0;
    // The link's rectangle in the client area.
    virtual CRect LinkPlace(const CRect& client) const = 0;

    // Only while the link's window exists: without it the tip keeps what it had.
    void SetFile(const std::string& linkText, const std::string& path, bool canOpen);
    // The path as the link shows it in that font: whole when it fits the link's width, else
    // without its middle, so that the file's name stays in sight.
    std::string FittedPath(const std::string& path, const char* face, int height) const;
    void SetLinkText(const std::string& text);
    void Layout();
    // Shown flag, placement, the closing timer and the window.
    void StartShowing();
    void StopShowing();
    void ForbidOpening() { can_open_ = false; }

    void OnSize(UINT type, int cx, int cy) override;

private:
    void OpenFolder();

    CLinkFontStatic link_;
    std::string file_path_;  // GBK
    bool can_open_ = false;
};
