/*
 * Builds a small dialog of six text controls and one picture button, which ends it with IDOK.
 * OnInitDialog settles which program file to read, turns its stamp into the version line and then
 * creates and places the controls. The path comes from one shared string that tests can set; while
 * it is empty, the program folder's own file is used. Painting goes through the band painter
 * shared with the notice dialogs.
 */
#include "FilePlayer/Dialogs/DlgAbout.h"

#include "Client/Update/VersionStamp.h"
#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletTemplates.h"
#include "Platform/Win/Paths.h"

namespace spoolet {
namespace {
// A function-local static, built on first use and shared by all about boxes; empty means that no
// path was set.
std::string& AboutProgram() {
    static std::string path;
    return path;
}
}  // namespace
void SetAboutProgramForTests(const std::string& path) { AboutProgram() = path; }
}  // namespace spoolet

namespace {
constexpr const char* kPublisher = "Spoolet 开发组";
}

CDlgAbout::CDlgAbout(CWnd* parent) : CDialogEx(spoolet::kAboutTemplate, parent) {
    spoolet::RegisterSpooletTemplates();
}

// A failed read and an empty stamp both give an empty text, so a lone "V" is never shown. A stamp
// of "1.2.0" becomes "V1.2.0".
std::string CDlgAbout::VersionText(const std::string& programPath) {
    std::string version;
    if (!kvupdate::ReadProductVersion(programPath, version) || version.empty()) return "";
    return "V" + version;
}

BOOL CDlgAbout::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetWindowText("关于");
    std::string program = spoolet::AboutProgram();
    if (program.empty()) program = kvwin::GetProgramFolder() + "/Spoolet";
    struct Text {
        UINT id;
        std::string text;
        CRect rect;
    };
    const Text texts[] = {
        {3000, "单位:", CRect(140, 55, 175, 75)},
        {3001, kPublisher, CRect(180, 55, 440, 75)},
        {3002, "描述:", CRect(140, 85, 175, 105)},
        {3003, "Spoolet 播放器", CRect(180, 85, 440, 105)},
        {3004, "版本:", CRect(140, 115, 175, 135)},
        {kVersionId, VersionText(program), CRect(180, 115, 340, 135)},
    };
    // The bound has to match both the table and texts_. ShownVersion reads index 5, so the version
    // must stay the last row.
    for (size_t i = 0; i < 6; ++i) {
        texts_[i].Create("", WS_CHILD | WS_VISIBLE, texts[i].rect, this, texts[i].id);
        texts_[i].SetTextFont("宋体", 12, spoolet::kDialogText, 0);
        texts_[i].SetBkColor(spoolet::kDialogBody);
        texts_[i].SetText(texts[i].text.c_str());
    }
    CRect c;
    GetClientRect(&c);
    // With a button of 92 by 28 this leaves 28 pixels free on the right and 10 below.
    const int x = static_cast<int>(c.Width()) - 120, y = static_cast<int>(c.Height()) - 38;
    ok_.Create("确定", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(x, y, x + 92, y + 28), this,
               kOkId);
    ok_.SetIgnoreTransparentPoints(true).SetRefreshParentOnLeave(false);
    ok_.LoadImageFromResource(GetGlimraModule(), 195);
    ok_.SetButtonText("确定");
    ok_.SetTextFont("宋体", 9, spoolet::kDialogText);
    ok_.SetTextRightMargin(5);
    CenterWindow();
    return TRUE;
}

BOOL CDlgAbout::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kOkId) {
        EndDialog(IDOK);
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgAbout::OnPaint() { spoolet::PaintDialogBand(*this, RGB(13, 30, 46), false, "关于"); }

// A press in the top band is passed on as a press on the caption, so the system lets the user drag
// the dialog by it.
void CDlgAbout::OnLButtonDown(UINT flags, CPoint point) {
    if (point.y < spoolet::kDialogBandHeight)
        PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialogEx::OnLButtonDown(flags, point);
}
