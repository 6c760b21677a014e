/*
 * Lets the user choose whether the main window stays on top and applies the choice on save. The
 * page opens with the state the video tool bar holds; Save then updates the page's own value, the
 * main window and the tool bar in that order. Main window and tool bar may each be absent, and the
 * steps that need them are then skipped.
 */
#include "FilePlayer/Settings/DlgBaseSet.h"

#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "Platform/Ui/MessageBox.h"

namespace {
// Looked up anew at each use, so no pointer is kept to a tool bar that might go away.
CDlgVideoTool* ToolBar() {
    CDlgVideoView* view = GetMainView();
    return view != nullptr ? view->Tool() : nullptr;
}
}  // namespace

CDlgBaseSet::CDlgBaseSet(CWnd* parent) : CSettingsPage(spoolet::kBaseSetTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

BOOL CDlgBaseSet::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    font_.CreateFont(12, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "宋体");
    MakeLabel(label_, kLabelId, "置顶显示:", CRect(12, 85, 112, 105), spoolet::kDialogBody);
    MakeLabel(description_, kDescriptionId, "\n  配置播放器基本参数\n\n  (如： 设置置顶状态等)。",
              CRect(12, 5, 462, 75), kDescriptionBack);
    // The box's closed height: its list drops down by itself.
    choice_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(110, 115, 210, 137), this,
                   kChoiceId);
    choice_.SetFont(&font_);
    // The order of these two calls must match kAlwaysOnTop (0) and kNeverOnTop (1), which serve as
    // list indexes.
    choice_.AddString("始终置顶");
    choice_.AddString("从不置顶");
    CDlgVideoTool* tool = ToolBar();
    // Without a tool bar the page shows "从不置顶", in line with the initial notOnTopChoice of 1.
    choice_.SetCurSel(tool == nullptr || tool->notOnTop != 0 ? kNeverOnTop : kAlwaysOnTop);
    MakeSaveButton(save_, kSaveId, CRect(380, 300, 472, 330));
    return TRUE;
}

void CDlgBaseSet::Save() {
    CSpooletDlg* main = GetMainDlg();
    const int selected = choice_.GetCurSel();
    // With no selection the index is negative, so the last saved choice stands and is sent to the
    // tool bar again.
    if (selected == kNeverOnTop || selected == kAlwaysOnTop) {
        notOnTopChoice = selected == kNeverOnTop ? 1 : 0;
        if (main != nullptr)
            main->SetWindowPos(notOnTopChoice ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE);
    }
    // kMsgShowItems has the same number, so the message gets its meaning from the window that
    // receives it.
    if (CDlgVideoTool* tool = ToolBar()) tool->SendMessage(spoolet::kMsgSetNotOnTop, 0, notOnTopChoice);
    AfxMessageBox("保存成功！");
}

BOOL CDlgBaseSet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kSaveId) {
        Save();
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}
