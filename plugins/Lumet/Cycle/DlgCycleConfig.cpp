/*
 * Shows a small pop-up that picks the cycling mode and the interval, kept in m_nMode and, in
 * seconds, in m_nInterval. OnInitDialog reads the skin styles, builds the controls and installs a
 * filter that watches for lost activation. From then on commands from the buttons and the box
 * update the two fields, while Show and OnDeactivated show or hide the same window rather than
 * rebuild it. Listed and typed minutes take separate paths that end in the same field.
 */
#include "plugins/Lumet/Cycle/DlgCycleConfig.h"

#include <QEvent>
#include <QObject>
#include <mutex>
#include <string>

#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/ScrollCodes.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"

namespace cycle_config {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr DWORD kLabelStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kBoxStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
constexpr int kFrame = 3;
// Paired by index with kListTexts: item 3 shows 5 minutes and stands for 300 seconds. A change in
// length also touches the bound in OnCommand.
constexpr int kListSeconds[] = {60, 120, 180, 300, 600};
constexpr const char* kListTexts[] = {"1", "2", "3", "5", "10"};
constexpr const char* kRangeMessage = "间隔时间设置范围在1~60,重新输入";

// The places of the controls, in pixels from the pop-up's corner.
const CRect kSingleRect(12, 12, 132, 32);
const CRect kMultiRect(12, 40, 132, 60);
const CRect kLabelRect(12, 80, 112, 100);
// The box is one line high; its list drops below it.
const CRect kBoxRect(112, 72, 212, 94);
const CRect kHintRect(12, 122, 132, 142);

void RegisterTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(CDlgCycleConfig::kTemplate,
                               DialogTemplate{WS_POPUP, WS_EX_TOPMOST, 158, 91});
    });
}

// Minutes as typed (digits only): 0 for anything outside 1 to 60.
int TypedMinutes(const std::string& text) {
    // The length test comes first so that std::stoi cannot overflow; text without a digit would
    // make it throw. 07 gives 7, while 0, 61 and 100 all give 0.
    if (text.empty() || text.size() > 2) return 0;
    const int minutes = std::stoi(text);
    return minutes >= 1 && minutes <= 60 ? minutes : 0;
}

// Tells the pop-up when its window loses activation.
class DeactivationWatch : public QObject {
public:
    explicit DeactivationWatch(std::function<void()> onDeactivated)
        : onDeactivated_(std::move(onDeactivated)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowDeactivate) onDeactivated_();
        // The base returns false, so the event still reaches the window.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onDeactivated_;
};

}  // namespace cycle_config

CDlgCycleConfig::CDlgCycleConfig(CWnd* parent) : CDialog(kTemplate), m_pParent(parent) {
    cycle_config::RegisterTemplate();
}

CDlgCycleConfig::~CDlgCycleConfig() = default;

BOOL CDlgCycleConfig::Create() {
    if (!CDialog::Create(kTemplate, m_pParent)) return FALSE;
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDlgCycleConfig::OnInitDialog() {
    CDialog::OnInitDialog();
    // Read before CreateControls, which takes the labels' background from it.
    SkinXml::GetInstance()->GetViewStyle("Function", "LiveVideo", "DlgSmall", m_style);
    m_brush.CreateSolidBrush(RGB(12, 12, 12));
    CreateControls();
    Layout();
    for (const char* text : cycle_config::kListTexts) m_interval.AddString(text);
    m_interval.SetCurSel(2);
    m_nInterval = kDefaultInterval;
    m_deactivation =
        std::make_unique<cycle_config::DeactivationWatch>([this] { OnDeactivated(); });
    GetQWidget()->installEventFilter(m_deactivation.get());
    return TRUE;
}

void CDlgCycleConfig::CreateControls() {
    ButtonStyle button;
    SkinXml::GetInstance()->GetButtonStyle("Function", "LiveVideo", "CycleButton", button);
    const auto makeButton = [&](CPngButton& b, UINT id, const CRect& r, const char* caption) {
        b.Create("", cycle_config::kButtonStyle, r, this, id);
        b.LoadImageFromResource(m_hSkin, kButtonImage);
        b.SetTextFont(button.fontFace.c_str(), button.fontSize, button.textColor.ToColorRef());
        b.SetButtonText(caption);
    };
    makeButton(m_single, kSingleId, cycle_config::kSingleRect, "单窗口轮巡");
    makeButton(m_multi, kMultiId, cycle_config::kMultiRect, "多窗口轮巡");
    m_single.SetCheck(1);
    m_single.SetSelected(true);

    TextStyle text;
    SkinXml::GetInstance()->GetChildTextStyle("Function", "LiveVideo", "CycleConfig", "Static",
                                              text);
    const auto makeLabel = [&](CFontStatic& label, UINT id, const CRect& r, const char* caption) {
        label.Create(caption, cycle_config::kLabelStyle, r, this, id);
        label.SetTextFont(text.fontFace.c_str(), text.fontSize, text.textColor.ToColorRef(), 0);
        label.SetBkColor(m_style.currentFrameColor.ToColorRef());
        label.SetText(caption);
    };
    makeLabel(m_intervalLabel, kIntervalLabelId, cycle_config::kLabelRect, "轮巡时间(分钟):");
    makeLabel(m_hint, kHintId, cycle_config::kHintRect, "轮巡预览时无法设置。");
    m_interval.Create(cycle_config::kBoxStyle, cycle_config::kBoxRect, this, kIntervalId);
    // The box itself keeps the edit to digits, so every message sees it so.
    m_interval.SetEditDigitsOnly(true);
}

void CDlgCycleConfig::Layout() {
    // A size message can come before the controls exist; m_single, the first one created, answers
    // for all.
    if (m_single.GetSafeHwnd() == 0) return;
    m_single.MoveWindow(&cycle_config::kSingleRect);
    m_multi.MoveWindow(&cycle_config::kMultiRect);
    m_intervalLabel.MoveWindow(&cycle_config::kLabelRect);
    m_interval.MoveWindow(&cycle_config::kBoxRect);
    m_hint.MoveWindow(&cycle_config::kHintRect);
}

void CDlgCycleConfig::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgCycleConfig::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_style.frameColor.ToColorRef());
    CRect inner = client;
    // Filling again 3 pixels in from each side leaves the first colour as a frame.
    inner.DeflateRect(cycle_config::kFrame, cycle_config::kFrame);
    dc.FillSolidRect(&inner, m_style.currentFrameColor.ToColorRef());
}

// OnPaint fills the whole client area itself, so erasing first would only add flicker.
BOOL CDlgCycleConfig::OnEraseBkgnd(CDC*) { return TRUE; }

// Keeps the two buttons exclusive by setting the state of both on each choice.
void CDlgCycleConfig::ChooseMode(int mode) {
    m_nMode = mode;
    m_single.SetCheck(mode == 1 ? 1 : 0);
    m_single.SetSelected(mode == 1);
    m_multi.SetCheck(mode == 2 ? 1 : 0);
    m_multi.SetSelected(mode == 2);
}

BOOL CDlgCycleConfig::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kSingleId && code == BN_CLICKED) {
        ChooseMode(1);
        return TRUE;
    }
    if (id == kMultiId && code == BN_CLICKED) {
        ChooseMode(2);
        return TRUE;
    }
    if (id == kIntervalId && code == CBN_SELCHANGE) {
        const int item = m_interval.GetCurSel();
        // With nothing chosen the index is negative, and the interval keeps its value.
        if (item >= 0 && item < 5) m_nInterval = cycle_config::kListSeconds[item];
        return TRUE;
    }
    if (id == kIntervalId && code == CBN_EDITUPDATE) {
        OnIntervalTyped();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Runs on each edit, so it also judges half-typed numbers: 7 sets 420 seconds at once, and a
// following 5 makes 75, which is refused and replaced by 3.
void CDlgCycleConfig::OnIntervalTyped() {
    const std::string text = m_interval.GetWindowText();
    if (text.empty()) {
        // An empty box brings no notice, since the user may just be clearing it to type anew.
        m_nInterval = kDefaultInterval;
        return;
    }
    if (const int minutes = cycle_config::TypedMinutes(text)) {
        m_nInterval = minutes * 60;
        return;
    }
    ShowNotice(m_hSkin, this, cycle_config::kRangeMessage);
    m_interval.SetWindowText("3");
    m_nInterval = kDefaultInterval;
}

void CDlgCycleConfig::Show(bool show) {
    if (show == m_bShown) return;
    // A box left empty gets its text back on hiding, so it does not reopen blank.
    if (!show && m_interval.GetSafeHwnd() != 0 && m_interval.GetWindowText().empty()) {
        m_interval.SetWindowText("3");
        m_nInterval = kDefaultInterval;
    }
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_bShown = show;
}

void CDlgCycleConfig::EnableInterval(bool enable) {
    if (m_interval.GetSafeHwnd() != 0) m_interval.EnableWindow(enable ? TRUE : FALSE);
}

// Losing activation hides the pop-up unless the cursor is still over it. The cursor comes in
// screen coordinates and has to be converted before it is compared with the client rectangle.
void CDlgCycleConfig::OnDeactivated() {
    if (!m_bShown) return;
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(cursor)) Show(false);
}

void CDlgCycleConfig::OnDestroy() {
    // The watch calls back into this object, so it comes off the widget and is freed before the
    // base takes the window down.
    if (m_deactivation != nullptr && GetQWidget() != nullptr)
        GetQWidget()->removeEventFilter(m_deactivation.get());
    m_deactivation.reset();
    m_brush.DeleteObject();
    CDialog::OnDestroy();
}

namespace lumet {

std::unique_ptr<ICycleSettings> MakeCycleConfig(CWnd* bar, HMODULE skin) {
    auto config = std::make_unique<CDlgCycleConfig>(bar);
    // Set before Create, because the buttons load their images from this module while the dialog
    // initialises.
    config->SetSkinModule(skin);
    // A failed creation frees the dialog and gives null, so callers must test the result.
    if (!config->Create()) return nullptr;
    return config;
}

}  // namespace lumet
