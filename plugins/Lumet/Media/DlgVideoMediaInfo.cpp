/*
 * Shows a camera's name and its stream's figures in a modal window. ShowVideoMediaInfo fills in
 * the business interface, play handle and camera id, then DoModal runs OnInitDialog, which builds
 * the texts and starts the timer. Each tick of it calls Refresh, which asks the business interface
 * for new figures and writes them into the value cells. The cells sit in one array indexed by
 * control id, so building, refreshing and GetItemText all go through Item.
 */
#include "plugins/Lumet/Media/DlgVideoMediaInfo.h"

#include <charconv>
#include <cstdio>
#include <mutex>

#include "Business/IBusiness.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/SkinXml.h"

namespace kvmediainfo {

constexpr DWORD kTextStyle = WS_CHILD | WS_VISIBLE;
constexpr int kCaptionOffset = 80;
constexpr int kCaptionFontHeight = 16;
constexpr const char* kCaption = "媒体信息";

struct Row {
    UINT label, value;
    const char* labelText;
    const char* initial;
};
// Listed from top to bottom; the name row comes first although its ids are the highest. The
// initial figures stay until a Refresh gets past its checks.
constexpr Row kRows[] = {
    {CDlgVideoMediaInfo::kNameLabel, CDlgVideoMediaInfo::kNameValue, "设备名称:", ""},
    {CDlgVideoMediaInfo::kResolutionLabel, CDlgVideoMediaInfo::kResolutionValue, "分辨率:", "0*0"},
    {CDlgVideoMediaInfo::kBitRateLabel, CDlgVideoMediaInfo::kBitRateValue, "视频当前码率:",
     "0.00 Kbps"},
    {CDlgVideoMediaInfo::kFrameRateLabel, CDlgVideoMediaInfo::kFrameRateValue, "视频当前帧率:",
     "0.00 fps"},
};

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(CDlgVideoMediaInfo::kTemplate,
                               DialogTemplate{WS_POPUP | WS_SYSMENU, 0, 156, 148});
    });
}

// Two decimals with a point whatever the user's locale writes.
std::string Fixed2(float value, const char* unit) {
    // 64 characters hold any finite float: at most a sign, 39 digits, the point and two decimals.
    // 12.5 with the unit fps becomes 12.50 fps.
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                 std::chars_format::fixed, 2);
    if (r.ec != std::errc()) return std::string();
    return std::string(text, r.ptr) + " " + unit;
}

}  // namespace kvmediainfo

CDlgVideoMediaInfo::CDlgVideoMediaInfo(CWnd* parent) : CDlgBaseMode(kTemplate, parent) {
    // Must be registered before DoModal looks the template up.
    kvmediainfo::RegisterTemplate();
}

BOOL CDlgVideoMediaInfo::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    // The cells have to exist before ShowCameraName and the first timer tick write to them.
    CreateRows();
    // SetLayeredWindowAttributes works only on a window that already has the layered style.
    ModifyStyleEx(0, WS_EX_LAYERED);
    SetLayeredWindowAttributes(0, kAlpha, LWA_ALPHA);
    SetWindowText(kvmediainfo::kCaption);
    SetTitleOffset(kvmediainfo::kCaptionOffset);
    SetTimer(kRefreshTimer, kRefreshMs);
    DialogStyle modal;
    if (SkinXml::GetInstance()->GetBaseModalStyle(modal)) {
        SetTitleFont(modal.captionFontFace, kvmediainfo::kCaptionFontHeight,
                     modal.captionTextColor.ToColorRef());
    }
    SetTitle(kvmediainfo::kCaption);
    ShowCameraName();
    return TRUE;
}

// Rows start 80 pixels down and follow every 30, so the four tops are 80, 110, 140 and 170 in a
// client area starting at 0; labels span x 30 to 110, values 120 to 220.
void CDlgVideoMediaInfo::CreateRows() {
    TextStyle style;
    SkinXml::GetInstance()->GetBaseStaticStyle(style);
    CRect c;
    GetClientRect(&c);
    int y = static_cast<int>(c.top) + 80;
    for (const kvmediainfo::Row& row : kvmediainfo::kRows) {
        const struct {
            UINT id;
            const char* text;
            int x, width;
        } cells[] = {{row.label, row.labelText, 30, 80}, {row.value, row.initial, 120, 100}};
        for (const auto& cell : cells) {
            CFontStatic& item = *Item(cell.id);
            const int x = static_cast<int>(c.left) + cell.x;
            item.Create(cell.text, kvmediainfo::kTextStyle, CRect(x, y, x + cell.width, y + 20),
                        this, cell.id);
            item.SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(),
                             0);
            // The body shows through: the labels stand on the skin's static colour.
            item.SetBkColor(style.bkColor.ToColorRef());
            item.SetAlignment(0);
            item.SetText(cell.text);
        }
        y += 30;
    }
}

void CDlgVideoMediaInfo::ShowCameraName() {
    if (business_ == nullptr) return;
    KvDOMAIN::Camera camera;
    // When GetCamera fails, the value keeps its empty initial text.
    if (business_->GetCamera(camera_id_.c_str(), camera)) Item(kNameValue)->SetText(camera.Name.c_str());
}

void CDlgVideoMediaInfo::OnTimer(UINT_PTR id) {
    if (id == kRefreshTimer) Refresh();
    CDlgBaseMode::OnTimer(id);
}

void CDlgVideoMediaInfo::Refresh() {
    // A pane that showed no video at opening keeps the initial figures, since ShowVideoMediaInfo
    // sets play_state_ once, before the window opens.
    if (play_handle_ == -1 || play_state_ != 1 || business_ == nullptr) return;
    float kbps = 0.0f, fps = 0.0f;
    Kv_VIDEO_RESOLUSTION resolution;
    // The answers' results say nothing the zeroed outputs do not.
    business_->GetVideoKBPS(play_handle_, kbps);
    business_->GetPlayFPS(play_handle_, fps);
    business_->GetVideoResolution(play_handle_, resolution);
    char size[32];
    std::snprintf(size, sizeof size, "%d * %d", resolution.Width, resolution.Height);
    Item(kResolutionValue)->SetText(size);
    Item(kBitRateValue)->SetText(kvmediainfo::Fixed2(kbps, "Kbps").c_str());
    Item(kFrameRateValue)->SetText(kvmediainfo::Fixed2(fps, "fps").c_str());
}

BOOL CDlgVideoMediaInfo::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kCloseButtonId) KillTimer(kRefreshTimer);
    return CDlgBaseMode::OnCommand(wParam, lParam);
}

CFontStatic* CDlgVideoMediaInfo::Item(UINT id) {
    return const_cast<CFontStatic*>(static_cast<const CDlgVideoMediaInfo*>(this)->Item(id));
}

// Ids 3000 to 3007 map onto items_[0] to items_[7], so 3005 is items_[5]; another id gives null,
// which callers passing the fixed ids need not check.
const CFontStatic* CDlgVideoMediaInfo::Item(UINT id) const {
    if (id < kResolutionLabel || id > kNameValue) return nullptr;
    return &items_[id - kResolutionLabel];
}

std::string CDlgVideoMediaInfo::GetItemText(UINT id) const {
    const CFontStatic* item = Item(id);
    return item != nullptr ? item->GetText() : std::string();
}

INT_PTR ShowVideoMediaInfo(CWnd* pane, HMODULE skinModule, IBusiness* business, bool videoShown,
                           long playHandle, const std::string& cameraId) {
    // The setters come first because OnInitDialog, run inside DoModal, already reads the business
    // interface and the camera id.
    CDlgVideoMediaInfo dialog(pane);
    dialog.SetSkinModule(skinModule);
    dialog.SetBusiness(business);
    dialog.SetPlayState(videoShown ? 1 : 0);
    dialog.SetPlayHandle(playHandle);
    dialog.SetCameraId(cameraId);
    return dialog.DoModal();
}
