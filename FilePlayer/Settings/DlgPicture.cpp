/*
 * Builds the capture page's controls, fills them from the main window and writes them back on
 * save. LoadValues and Save are the two ends of that path, with the main window's Pic fields as
 * the shared state. Browse changes only what the folder edit shows, so a chosen folder takes
 * effect with the next Save. When there is no main window, the page still opens and keeps its
 * values to itself.
 */
#include "FilePlayer/Settings/DlgPicture.h"

#include <cstdlib>

#include "FilePlayer/Config/ConfigData.h"
#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletDlg.h"
#include "FilePlayer/SpooletTemplates.h"
#include "Platform/Ui/MessageBox.h"
#include "UiKit/FileChoosers.h"

CDlgPicture::CDlgPicture(CWnd* parent) : CSettingsPage(spoolet::kPictureSetTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

// The border and the automatic horizontal scroll let a text longer than the box be entered and
// read by moving the caret.
void CDlgPicture::MakeEdit(CCustomEdit& edit, UINT id, const CRect& place) {
    edit.SetEditFont(13, "宋体");
    edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, place, this, id);
}

BOOL CDlgPicture::OnInitDialog() {
    CSettingsPage::OnInitDialog();
    font_.CreateFont(12, 0, 0, 0, 400, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "宋体");
    MakeLabel(description_, kDescriptionId, "\n  配置播放器截图参数\n\n  (如： 图片格式、保存路径等)。",
              CRect(12, 5, 462, 75), kDescriptionBack);
    struct Label {
        const char* text;
        CRect place;
    };
    // Needs one entry for each element of labels_, because the loop below takes its count from
    // that array and indexes this one with it.
    const Label labels[] = {{"输出配置:", CRect(50, 85, 150, 105)},
                            {"格式:", CRect(58, 115, 138, 135)},
                            {"保存路径:", CRect(58, 155, 138, 175)},
                            {"连拍配置:", CRect(50, 195, 150, 215)},
                            {"连拍间隔:", CRect(58, 235, 138, 255)},
                            {"连拍最大张数:", CRect(58, 275, 138, 295)}};
    for (size_t i = 0; i < labels_.size(); ++i)
        MakeLabel(labels_[i], kLabelId, labels[i].text, labels[i].place, spoolet::kDialogBody);
    // This label shares kLabelId with the six above, so the identifier cannot tell them apart; use
    // the members instead.
    MakeLabel(unit_, kLabelId, "秒(S)", CRect(241, 234, 311, 254), spoolet::kDialogBody);
    // The box's closed height: its list drops down by itself.
    format_.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(158, 110, 258, 132), this,
                   kFormatId);
    format_.SetFont(&font_);
    // The order gives "BMP" index 0 and "JPEG" index 1, which kBmp and kJpeg rely on.
    format_.AddString("BMP");
    format_.AddString("JPEG");
    // Stands as the choice when there is no main window or its PicFormat is neither of the two
    // spellings.
    format_.SetCurSel(kJpeg);
    MakeEdit(folder_, kFolderId, CRect(158, 150, 308, 170));
    // Disabled against typing, so the text changes only through LoadValues and Browse.
    folder_.EnableWindow(FALSE);
    MakeEdit(interval_, kIntervalId, CRect(158, 231, 238, 251));
    MakeEdit(count_, kCountId, CRect(158, 271, 258, 291));
    browse_.Create("浏览", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(313, 148, 373, 178), this,
                   kBrowseId);
    // The picture is the answer buttons' wider one: fitted to this smaller button.
    browse_.SetIgnoreTransparentPoints(true).SetRefreshParentOnLeave(false).SetFitToWindow(true);
    browse_.LoadImageFromResource(GetGlimraModule(), 195);
    browse_.SetButtonText("浏览");
    browse_.SetTextFont("宋体", 9, spoolet::kDialogText);
    browse_.SetTextLeftMargin(0);
    browse_.SetToolTipText("浏览", TRUE);
    MakeSaveButton(save_, kSaveId, CRect(380, 300, 472, 330));
    // Must come after the controls are created, since it writes into them.
    LoadValues();
    return TRUE;
}

void CDlgPicture::LoadValues() {
    CSpooletDlg* main = GetMainDlg();
    // The edits then stay empty until the user fills them.
    if (main == nullptr) return;
    folder_.SetWindowText(main->PicDir.c_str());
    interval_.SetWindowText(std::to_string(main->PicSpan).c_str());
    count_.SetWindowText(std::to_string(main->PicMax).c_str());
    // Exact letters only: any other spelling shows the list's first choice, "JPEG".
    if (main->PicFormat == "BMP") format_.SetCurSel(kBmp);
    // An unknown spelling passes both tests and leaves the selection made in OnInitDialog.
    if (main->PicFormat == "JPEG") format_.SetCurSel(kJpeg);
}

void CDlgPicture::Browse() {
    std::string chosen;
    // An empty result is ignored, so it cannot wipe the folder already shown.
    if (ChooseFolder(this, chosen, "文件位置") == kChooserChosen && !chosen.empty())
        folder_.SetWindowText(chosen.c_str());
}

void CDlgPicture::Save() {
    const int selected = format_.GetCurSel();
    // With nothing selected neither test matches, and savedFormat_ keeps its former value, "JPEG"
    // at first.
    if (selected == kBmp) savedFormat_ = "BMP";
    if (selected == kJpeg) savedFormat_ = "JPEG";
    // Taken as shown, including an empty text when no folder has been set.
    savedFolder_ = folder_.GetWindowText();
    // The leading number, held inside what a burst can be; the edits then show what is kept.
    savedInterval_ = BoundedNumber(interval_.GetWindowText(), kPicSpanMin, kPicSpanMax);
    savedCount_ = BoundedNumber(count_.GetWindowText(), kPicMaxMin, kPicMaxMax);
    // Writing the kept numbers back replaces whatever else was typed, so the edits agree with what
    // the main window receives.
    interval_.SetWindowText(std::to_string(savedInterval_).c_str());
    count_.SetWindowText(std::to_string(savedCount_).c_str());
    // The main window gets all four values together, after the numbers have been bounded.
    if (CSpooletDlg* main = GetMainDlg()) {
        main->PicMax = savedCount_;
        main->PicSpan = savedInterval_;
        main->PicDir = savedFolder_;
        main->PicFormat = savedFormat_;
    }
    AfxMessageBox("保存成功！");
}

BOOL CDlgPicture::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word holds the control's identifier; commands from the other controls go on to the
    // base class.
    switch (LOWORD(wParam)) {
        case kBrowseId: Browse(); return TRUE;
        case kSaveId: Save(); return TRUE;
        default: return CSettingsPage::OnCommand(wParam, lParam);
    }
}
