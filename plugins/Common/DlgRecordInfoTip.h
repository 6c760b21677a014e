#pragma once
// CDlgRecordInfoTip: the tip when a local recording ends; the whole path as a link in the
// middle of the tip, wrapped over its lines.
//
// How a caller opens it:
//   live pane:       CDlgRecordInfoTip::GetInstance(skinModule)->ShowTip(path + ".mp4", true);
//   playback window: a member CDlgRecordInfoTip tip_; tip_.CreateTip(skinModule, nullptr)
//                    once, then tip_.ShowTip(path, true) when a recording ends.
// A tip already on screen only takes the new path: it keeps its place and its timer.
#include <string>

#include "plugins/Common/DlgFileInfoTip.h"

class CDlgRecordInfoTip : public CDlgFileInfoTip {
public:
    explicit CDlgRecordInfoTip(CWnd* parent = nullptr);

    static CDlgRecordInfoTip* GetInstance(HMODULE skinModule);
    static void DestroyInstance();

    void ShowTip(const std::string& path, bool canOpen = true);

protected:
    void StyleLink(CLinkFontStatic& link) override;
    CRect LinkPlace(const CRect& client) const override;
};
