/*
 * Holds the helpers behind the PTZ windows and dialogs: the check that gates every command, the
 * building and filling of numbered lists, the skinned painting and buttons, and the texts for
 * names and logs. They keep no state of their own; callers pass in the window, skin, business
 * manager and camera. Numbered lists share one rule: row n - 1 shows number n.
 */
#include "plugins/Lumet/Ptz/PtzShared.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/ListCtrlCl.h"
#include "UiKit/ListSkinStyle.h"
#include "UiKit/SkinXml.h"

namespace lumet {
namespace ptz {

namespace {

// LVS_SHOWSELALWAYS keeps the selected row marked when the focus moves to a command button.
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                             LVS_SHOWSELALWAYS | LVS_OWNERDRAWFIXED;
constexpr UINT kTextButtonStrip = 542;
constexpr int kCaptionFontHeight = 16;
constexpr const char* kUnknownRight = "权限未知，无法操控云台！";
constexpr const char* kRefusedRight = "权限不足，无法操控云台！";
constexpr const char* kEmergencyQuestion = "本摄像机的操作需要申请,\n请求应急？";
// Emergency states that let a command through: granted, and the platform's own grant.
constexpr int kEmergencyGranted = 0;
constexpr int kEmergencyGrantedToo = 4;

void ShowTip(CDlgOperateTip* tip, const char* text) {
    if (tip != nullptr && tip->GetSafeHwnd() != 0) tip->ShowTip(text);
}

}  // namespace

// Asks for the right first and reads the camera only when it is held. The camera record is fetched
// anew on each call, so an emergency granted since the last attempt lets the next one through.
bool CheckPtzRight(const CheckContext& c) {
    if (c.business == nullptr) return false;
    const long right = c.business->JudgePrivilege(c.cameraId, kRightPtz);
    if (right == kRightUnknown) ShowTip(c.tip, kUnknownRight);
    if (right == kRightRefused) ShowTip(c.tip, kRefusedRight);
    // Mended: any answer but a held right refuses, not only the two named codes.
    if (right != 0) return false;
    KvDOMAIN::Camera camera;
    if (!c.business->GetCamera(c.cameraId, camera)) return false;
    if (!camera.NeedEmergency || camera.EmergencyState == kEmergencyGranted ||
        camera.EmergencyState == kEmergencyGrantedToo)
        return true;
    if (Ask(c.parent, c.skin, kEmergencyQuestion)) {
        const long result = c.business->RequestEmergency(c.cameraId, kEmergencySeconds, true);
        // A result of 5 counts as failed under kNonZero but not under kNegative. This affects the
        // debug log alone, not the answer to the caller.
        const bool failed = c.log == EmergencyLog::kNegative ? result < 0 : result != 0;
        if (failed)
            c.business->WriteDebugLog(KV_LOG_DEBUG, "<%s>摄像机请求应急失败:<%d>", camera.Name.c_str(),
                                      static_cast<int>(result));
    }
    // The command waits until the platform has granted the emergency.
    return false;
}

// The list starts with an empty rectangle, and the caller must size it. The column array must end
// with a null heading, which is what stops the loop.
bool CreatePtzList(CListCtrlCl& list, CWnd* parent, UINT id, const Column* columns) {
    if (!list.Create(kListStyle, CRect(0, 0, 0, 0), parent, id)) return false;
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    ApplySelectableListStyle(list);
    for (int i = 0; columns[i].heading != nullptr; ++i)
        list.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width, i);
    list.ShowWindow(SW_SHOW);
    return true;
}

// Appends in number order without clearing, so the caller empties the list first. The text from
// storedName is used at once and need not outlive the call.
void FillNumberedRows(CListCtrlCl& list, int count, const char* format,
                      const std::function<const char*(int)>& storedName) {
    for (int n = 1; n <= count; ++n) {
        const int row = list.InsertItem(n - 1, std::to_string(n).c_str());
        const char* stored = storedName(n);
        list.SetItemText(row, 1, stored != nullptr ? stored : NumberedName(format, n).c_str());
    }
    SelectOnlyRow(list, 0);
}

int FirstSelectedRow(const CListCtrlCl& list) {
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) return row;
    return -1;
}

// Visits every row so that an earlier selection is removed. A row of -1 clears the selection and
// leaves the selection mark alone.
void SelectOnlyRow(CListCtrlCl& list, int row) {
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, i == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    if (row >= 0) list.SetSelectionMark(row);
}

// The default colours of BandColours stay in force when the skin has no such view style.
BandColours ReadBandColours() {
    BandColours colours;
    ViewStyle style;
    if (SkinXml::GetInstance()->GetViewStyle("Function", "FuncBaseLib", "PtzWnd", style)) {
        colours.background = style.frameColor.ToColorRef();
        colours.band = style.currentFrameColor.ToColorRef();
    }
    return colours;
}

// Belongs in a paint handler, since CPaintDC begins and ends the paint cycle. It fills the whole
// client area first, because the list windows skip background erasing, then lays the band over it
// from 1 to 28 below the top.
void PaintBand(CWnd& wnd, const BandColours& colours) {
    CPaintDC dc(&wnd);
    CRect c;
    wnd.GetClientRect(&c);
    dc.FillSolidRect(&c, colours.background);
    const CRect band(c.left + 2, c.top + 1, c.right - 2, c.top + 28);
    dc.FillSolidRect(&band, colours.band);
}

bool Ask(CWnd* parent, HMODULE skin, const char* text) {
    CDlgMessage box(skin, parent);
    // The module's notices all carry this caption; a question without one looks broken.
    box.SetTitle("提示");
    box.SetMessageText(text);
    box.SetMessageType(CDlgMessage::kQuestion);
    // Any other way of closing the box counts as a no.
    return box.DoModal() == IDOK;
}

void MakeImageButton(CPngButton& button, CWnd* parent, UINT id, int x, int y, int cx, int cy,
                     HMODULE skin, UINT png, const char* tip) {
    button.Create("", kButtonStyle, CRect(x, y, x + cx, y + cy), parent, id);
    button.LoadImageFromResource(skin, png);
    if (tip != nullptr) button.SetToolTipText(tip, TRUE);
    button.ShowWindow(SW_SHOW);
}

void MakeTextButton(CPngButton& button, CWnd* parent, UINT id, const CRect& rect, HMODULE skin,
                    const char* text) {
    ButtonStyle style;
    SkinXml::GetInstance()->GetBaseButtonStyle(style);
    button.Create("", kButtonStyle | WS_TABSTOP, rect, parent, id);
    button.LoadImageFromResource(skin, kTextButtonStrip);
    button.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef());
    button.SetButtonText(text);
    button.ShowWindow(SW_SHOW);
}

// Sets the text twice: as the window's own text and as the title the skinned dialog draws. The
// title font is changed only when the skin has a modal style, and its height is fixed at 16.
void SetDialogCaption(CDlgBaseMode& dialog, const char* text) {
    dialog.SetWindowText(text);
    DialogStyle style;
    if (SkinXml::GetInstance()->GetBaseModalStyle(style))
        dialog.SetTitleFont(style.captionFontFace, kCaptionFontHeight,
                            style.captionTextColor.ToColorRef());
    dialog.SetTitle(text);
}

void WritePtzLog(IBusiness* business, const char* cameraId, const char* text, bool ok) {
    constexpr int kLogTypePtz = 64;
    if (business == nullptr) return;
    CLocalLogInfo entry;
    entry.nType = 1;
    entry.nLogType = kLogTypePtz;
    // The texts contain only %s, so the number passed is a mere filler.
    entry.szDesc = Fill(text, cameraId, 0);
    entry.szNote = ok ? "成功" : "失败";
    business->WriteLocalLog(entry);
}

// Replaces every %s and %d in one pass and copies any other character, a lone % included. Inserted
// text is not scanned again, so a %d inside it stays as it is. With the number 7, "预置点%d" becomes
// "预置点7". Looking at p[1] stays within the string, as the closing zero follows the last character.
std::string Fill(const char* pattern, const char* text, long number) {
    std::string out;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += text;
            ++p;
        } else if (p[0] == '%' && p[1] == 'd') {
            out += std::to_string(number);
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

// An identifier of 20 characters fits with its zero; one of 21 is refused, and the target keeps
// what it held before.
bool CopyCameraId(char (&target)[kCameraIdChars + 1], const char* source) {
    if (source == nullptr) return false;
    const size_t length = std::strlen(source);
    if (length > kCameraIdChars) return false;
    std::memcpy(target, source, length + 1);
    return true;
}

}  // namespace ptz
}  // namespace lumet
