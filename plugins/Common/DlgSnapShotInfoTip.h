#pragma once
// CDlgSnapShotInfoTip: the tip after a snapshot. The picture itself above the path's link,
// the path shortened to 200 pixels; a double click on the picture closes the tip.
//
// How a caller opens it:
//   live pane:      CDlgSnapShotInfoTip::GetInstance(skinModule)->ShowTip(path + ".bmp", true);
//   playback window: a member CDlgSnapShotInfoTip tip_; tip_.CreateTip(skinModule, nullptr)
//                    once, then tip_.ShowTip(path, true) after each snapshot.
// The path is GBK; the file is read again at every paint, so nothing of it is kept.
#include <cstdint>
#include <string>

#include "plugins/Common/DlgFileInfoTip.h"

class CDlgSnapShotInfoTip : public CDlgFileInfoTip {
public:

    explicit CDlgSnapShotInfoTip(CWnd* parent = nullptr);

    // The tip of the process: made, hidden, by the first call, which keeps its skin module.
    static CDlgSnapShotInfoTip* GetInstance(HMODULE skinModule);
    static void DestroyInstance();

    // Hides a tip on screen, then shows it again with the file, for another 5 seconds.
    void ShowTip(const std::string& path, bool canOpen = true);

    // The client rectangle the picture is stretched into.
    CRect PictureArea() const;
    int32_t GetPicWidth() const { return pic_width_; }
    int32_t GetPicHeight() const { return pic_height_; }

protected:
    void StyleLink(CLinkFontStatic& link) override;
    CRect LinkPlace(const CRect& client) const override;

    void OnPaint() override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    void DrawPicture(CDC& dc);

    int32_t pic_width_ = 0;
    int32_t pic_height_ = 0;  // negative for a picture stored top-down
};
