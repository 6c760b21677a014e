/*
 * Edits the client's general settings with check boxes and drop-down lists laid out by tables. The
 * Box and List values index the tables, the controls and the snapshot alike, so the order of the
 * tables has to follow them. LoadSettings fills the controls and ends by taking a snapshot of
 * them; IsModified and SaveSettings compare the controls with it, and RevertChanges goes back to
 * it. The snapshot is renewed only by a load or a successful commit. ApplyDependencies greys out
 * controls that mean something only together with another one.
 */
#include "plugins/Cavel/BasicWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <QPalette>

#include "Business/IBusiness.h"
#include "Business/Settings.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Cavel/CavelSettings.h"

namespace cavel {

namespace {

// A whole number of days from 1 on, blanks aside.
bool IsKeepTime(const char* text) {
    while (*text == ' ') ++text;
    // Tested ahead of strtol, which would take a sign as well: "-5" and "+5" are turned away here.
    if (*text < '0' || *text > '9') return false;
    char* end = nullptr;
    const long days = std::strtol(text, &end, 10);
    while (*end == ' ') ++end;
    // Anything but blanks after the number fails: " 30 " passes as 30 days, "30x" and "0" do not.
    return *end == '\0' && days >= 1;
}

// Kept as a list value beside the intervals in seconds. Those are all positive, so SaveSettings
// can tell reconnecting from none by the sign.
constexpr int kNoReconnect = -1;
// A box marked so has no setting number to write to; it is loaded and saved by calls of its own on
// the business object.
constexpr int kNoBox = -1;

// Caption, setting and place of one check box. The height is the same for all and is given in
// LayoutControls.
struct BoxShape {
    const char* text;
    int setting;  // kNoBox for the two flags kept outside the setting list
    int left, top, width;
};

// In the order of CBasicWnd::Box.
const BoxShape kBoxes[CBasicWnd::kBoxCount] = {
    {"启用视频窗口工具栏", Setting::kIsShowToolBar, 20, 190, 125},
    {"启用自动登录", kNoBox, 20, 130, 90},
    {"登录时启用检测更新程序", kNoBox, 20, 460, 150},
    {"恢复预览状态", Setting::kResetPreview, 20, 310, 90},
    {"显示视频重连信息", Setting::kReconnVideoInfo, 205, 370, 115},
    {"启用窗口浮动云台", Setting::kVideoWndFloatPTZ, 20, 160, 115},
    {"固定视频窗口工具栏", Setting::kFixedVideoFloatBar, 160, 190, 125},
    {"显示媒体信息(帧率/码率)", Setting::kFixedVideoMediaInfo, 20, 220, 155},
    {"显示GPS位置信息", Setting::kIsShowGPSInfo, 20, 250, 150},
    {"启用视频播放时长限制", Setting::kIsVideoPlayTime, 20, 430, 150},
    {"隐藏摄像机在线数", Setting::kIsCameraOnline, 20, 280, 150},
};

// The text shown and the number stored for it. They differ where the text carries words, as "10秒"
// does for 10.
struct Entry {
    const char* text;
    int value;
};

// preselected is a place in entries while fallback is a value: in the preview list index 8 is the
// entry "16", and the fallback is 16 too.
struct ListShape {
    int setting;
    std::vector<Entry> entries;
    int preselected;  // index
    int fallback;     // the value read back when nothing listed is selected
    int left, top, width;
};

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. The index is not checked: list has to be one of the real lists, not kListCount.
const ListShape& Shape(CBasicWnd::List list) {
    static const ListShape shapes[CBasicWnd::kListCount] = {
        {Setting::kMaxPreview,
         {{"1", 1}, {"4", 4}, {"6", 6}, {"8", 8}, {"9", 9}, {"10", 10}, {"13", 13}, {"14", 14},
          {"16", 16}, {"17", 17}, {"19", 19}, {"22", 22}, {"25", 25}, {"32", 32}, {"64", 64}},
         8, 16, 100, 340, 80},
        {Setting::kReconnTimeInterval,
         {{"不重连", kNoReconnect}, {"10秒", 10}, {"20秒", 20}, {"30秒", 30}, {"60秒", 60}},
         0, 10, 110, 370, 80},
        {Setting::kVideoPlayTimeInterval,
         {{"1", 1}, {"2", 2}, {"3", 3}, {"5", 5}, {"10", 10}, {"30", 30}, {"60", 60},
          {"120", 120}},
         0, 0, 180, 430, 110},
        {Setting::kLogKeepTime, {{"30", 30}, {"60", 60}, {"90", 90}}, 0, 30, 110, 400, 80},
    };
    return shapes[list];
}

struct TextShape {
    const char* text;
    int left, top, width, height;
};

// The first text is the page's description and is drawn in the band style, the rest are plain
// labels. The loops run over texts_, so that array must not be longer than this table.
const TextShape kTexts[6] = {
    {"配置客户端常用参数\n\n(如： 启用自动登录和恢复预览状态等)。", 40, 40, 300, 45},
    {"最大预览数:", 20, 340, 70, 20},
    {"重连时间间隔:", 20, 370, 80, 20},
    {"(分钟)", 290, 430, 115, 20},
    {"日志保存时间:", 20, 400, 80, 20},
    {"(天)", 190, 400, 40, 20},
};

constexpr DWORD kBoxStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST |
                             CBS_AUTOHSCROLL;

}  // namespace

CBasicWnd::CBasicWnd() : CCavelPage("是否保存常用配置?", 606) {}

CBasicWnd::~CBasicWnd() = default;

// Everything is created with an empty rectangle and gets its place in LayoutControls.
void CBasicWnd::CreateControls() {
    TextStyle band;
    SkinXml::GetInstance()->GetTextStyle("Function", "Cavel", "Static", band);
    TextStyle label;
    SkinXml::GetInstance()->GetBaseStaticStyle(label);
    for (size_t i = 0; i < texts_.size(); ++i) {
        const TextStyle& style = i == 0 ? band : label;
        texts_[i] = std::make_unique<CFontStatic>();
        texts_[i]->Create(kTexts[i].text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                          static_cast<UINT>(5740 + i));
        texts_[i]->SetText(kTexts[i].text);
        texts_[i]->SetTextFont(style.fontFace.c_str(), 12, style.textColor.ToColorRef(), 0);
        texts_[i]->SetBkColor(i == 0 ? band.bkColor.ToColorRef() : Background());
    }
    for (int b = 0; b < kBoxCount; ++b) {
        boxes_[b] = std::make_unique<CButton>();
        boxes_[b]->Create(kBoxes[b].text, kBoxStyle, CRect(0, 0, 0, 0), this, kFirstBoxId + b);
        boxes_[b]->SetFont(PageFont());
        // Drawn straight on the page, as the page's colour shows through.
        QWidget* box = boxes_[b]->GetQWidget();
        QPalette palette = box->palette();
        const COLORREF page = Background();
        palette.setColor(QPalette::Window, QColor(GetRValue(page), GetGValue(page), GetBValue(page)));
        palette.setColor(QPalette::WindowText, Qt::black);
        box->setPalette(palette);
    }
    for (int l = 0; l < kListCount; ++l) {
        const ListShape& shape = Shape(static_cast<List>(l));
        lists_[l] = std::make_unique<CComboBox>();
        lists_[l]->Create(kListStyle, CRect(0, 0, 0, 0), this, kFirstListId + l);
        lists_[l]->SetFont(PageFont());
        for (const Entry& entry : shape.entries) lists_[l]->AddString(entry.text);
        // This entry stays selected until SelectValue finds a stored value in the list.
        lists_[l]->SetCurSel(shape.preselected);
    }
    ButtonStyle button;
    SkinXml::GetInstance()->GetBaseButtonStyle(button);
    save_.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, kSaveId);
    save_.LoadImageFromResource(Skin(), 542);
    save_.SetTextFont(button.fontFace.c_str(), button.fontSize, button.textColor.ToColorRef());
    save_.SetButtonText("保存");
    // Reads and enables boxes and lists alike, so it has to come after both loops.
    ApplyDependencies(false);
}

void CBasicWnd::LayoutControls() {
    // The save button is the last control made, so its handle tells that the boxes, lists and
    // texts used below exist. Before that their pointers may still be null.
    if (save_.GetSafeHwnd() == 0) return;
    for (size_t i = 0; i < texts_.size(); ++i)
        texts_[i]->MoveWindow(kTexts[i].left, kTexts[i].top, kTexts[i].width, kTexts[i].height);
    // The fonts here are wider than the ones the widths were made for: no caption is cut.
    for (int b = 0; b < kBoxCount; ++b) {
        // The table's width is a minimum: a box given 90 whose caption needs 120 becomes 120 wide.
        const int needed = boxes_[b]->GetQWidget()->sizeHint().width();
        boxes_[b]->MoveWindow(kBoxes[b].left, kBoxes[b].top, std::max(kBoxes[b].width, needed), 20);
    }
    for (int l = 0; l < kListCount; ++l) {
        const ListShape& shape = Shape(static_cast<List>(l));
        lists_[l]->MoveWindow(shape.left, shape.top, shape.width, 20);
    }
    save_.MoveWindow(750, 620, 92, 30);
}

bool CBasicWnd::Checked(Box box) const { return boxes_[box]->GetCheck() == BST_CHECKED; }

void CBasicWnd::Check(Box box, bool on) { boxes_[box]->SetCheck(on ? BST_CHECKED : BST_UNCHECKED); }

// The play minutes are read from the list's text, whose entries are plain numbers; text that does
// not begin with a number gives 0. The other lists go by index, and with nothing selected they
// give the fallback, 10 seconds for the reconnect list.
int CBasicWnd::ListValue(List list) const {
    const ListShape& shape = Shape(list);
    if (list == kPlayMinutes) return std::atoi(lists_[list]->GetWindowText().c_str());
    const int index = lists_[list]->GetCurSel();
    if (index < 0 || index >= static_cast<int>(shape.entries.size())) return shape.fallback;
    return shape.entries[index].value;
}

// A value that is not listed leaves the selection alone. With 5 stored as the preview count, a
// fresh page keeps 16 selected; the snapshot then holds 16, the page counts as unmodified, and a
// save does not write over the 5.
void CBasicWnd::SelectValue(List list, int value) {
    const ListShape& shape = Shape(list);
    for (size_t i = 0; i < shape.entries.size(); ++i) {
        if (shape.entries[i].value == value) {
            lists_[list]->SetCurSel(static_cast<int>(i));
            return;
        }
    }
}

// Index 0 of the reconnect list is the entry for no reconnecting, so the reconnect-info box is
// greyed there. uncheck is passed as true for a click on a box; creating, reverting and a new
// interval pass false and change only what is enabled, not what is checked.
void CBasicWnd::ApplyDependencies(bool uncheck) {
    if (uncheck && !Checked(kToolBar)) Check(kFixedToolBar, false);
    boxes_[kFixedToolBar]->EnableWindow(Checked(kToolBar));
    boxes_[kReconnectInfo]->EnableWindow(lists_[kReconnect]->GetCurSel() != 0);
    lists_[kPlayMinutes]->EnableWindow(Checked(kPlayTimeLimit));
}

// Gives the check boxes the page's background and black text; other controls go to the base page.
// The test of b keeps a null wnd from matching a box that has not been made yet.
HBRUSH CBasicWnd::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const bool box = std::any_of(boxes_.begin(), boxes_.end(), [wnd](const std::unique_ptr<CButton>& b) {
        return b && wnd == b.get();
    });
    if (!box || dc == nullptr) return CCavelPage::OnCtlColor(dc, wnd, ctlColor);
    // The brush is a member because its address is returned and used after this call. It is made
    // again only when the page's background has changed.
    if (!box_brush_.IsCreated() || box_brush_.Colour() != Background()) {
        box_brush_.DeleteObject();
        box_brush_.CreateSolidBrush(Background());
    }
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SelectObject(PageFont());
    dc->SetBkMode(TRANSPARENT);
    return &box_brush_;
}

BOOL CBasicWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == kSaveId && code == BN_CLICKED) {
        SaveSettings();
        return TRUE;
    }
    // Only the two boxes that other controls depend on need work on a click. The state of the
    // others is read from the controls when it is wanted.
    if ((id == kFirstBoxId + kToolBar || id == kFirstBoxId + kPlayTimeLimit) && code == BN_CLICKED) {
        ApplyDependencies(true);
        return TRUE;
    }
    if (id == kFirstListId + kReconnect && code == CBN_SELCHANGE) {
        ApplyDependencies(false);
        return TRUE;
    }
    return CCavelPage::OnCommand(wParam, lParam);
}

// Fills the controls from the stored values. Without a business object nothing is touched, the
// snapshot included.
void CBasicWnd::LoadSettings() {
    IBusiness* business = Business();
    if (business == nullptr) return;
    KvDOMAIN::Cavel entry;
    if (business->GetCavel(Setting::kIsShowToolBar, entry) == 0) {
        if (std::strcmp(entry.PrimaryValue, "1") == 0) {
            Check(kToolBar, true);
        } else {
            Check(kToolBar, false);
            Check(kFixedToolBar, false);
            boxes_[kFixedToolBar]->EnableWindow(FALSE);
        }
    }
    int flag = 0;
    if (business->IsAutoLogin(flag) == 0) Check(kAutoLogin, flag != 0);
    // A setting that cannot be read leaves its box here as it was; in the second group, below the
    // reconnect interval, a failed read unchecks the box.
    for (Box box : {kRestorePreview, kReconnectInfo, kFloatPtz, kFixedToolBar}) {
        if (business->GetCavel(kBoxes[box].setting, entry) == 0)
            Check(box, std::strcmp(entry.PrimaryValue, "1") == 0);
    }
    if (business->GetCavel(Setting::kReconnTimeInterval, entry) == 0)
        SelectValue(kReconnect, std::atoi(entry.PrimaryValue));
    for (Box box : {kMediaInfo, kGpsInfo, kHideOnline, kPlayTimeLimit}) {
        Check(box, business->GetCavel(kBoxes[box].setting, entry) == 0 &&
                       std::strcmp(entry.PrimaryValue, "1") == 0);
    }
    lists_[kPlayMinutes]->EnableWindow(Checked(kPlayTimeLimit));
    if (business->GetCavel(Setting::kVideoPlayTimeInterval, entry) == 0)
        SelectValue(kPlayMinutes, std::atoi(entry.PrimaryValue));
    if (business->GetCavel(Setting::kMaxPreview, entry) == 0)
        SelectValue(kMaxPreview, std::atoi(entry.PrimaryValue));
    // The text is tested before atoi, which would turn "abc" into 0. A valid number that is not
    // listed, such as 45, passes the test and leaves the selection as it is.
    if (business->GetCavel(Setting::kLogKeepTime, entry) == 0 && IsKeepTime(entry.PrimaryValue)) {
        SelectValue(kKeepDays, std::atoi(entry.PrimaryValue));
    } else {
        // The default keep time goes into the list, to be stored with the next save; so does
        // it in place of a stored text that is no number of days ("0", "abc"), which the
        // log's purge takes for no keep time at all.
        SelectValue(kKeepDays, 30);
        business->SetCavel(Setting::kLogKeepTime, SettingValue("30"));
    }
    int update = -1;
    // Only 1 checks the box and any other number unchecks it; a failed call leaves it alone.
    if (business->GetSystemAutoUpdate(update) == 0) Check(kUpdateCheck, update == 1);
    boxes_[kReconnectInfo]->EnableWindow(lists_[kReconnect]->GetCurSel() != 0);
    // Has to stay last: a control set after the snapshot would count as a change made by the user.
    TakeSnapshot();
}

// Reads the controls, not the stored settings. Boxes become exactly 0 or 1, so they can be
// compared as numbers and handed to the business object as flags.
CBasicWnd::Snapshot CBasicWnd::Current() const {
    Snapshot now;
    for (int b = 0; b < kBoxCount; ++b) now.boxes[b] = Checked(static_cast<Box>(b)) ? 1 : 0;
    for (int l = 0; l < kListCount; ++l) now.lists[l] = ListValue(static_cast<List>(l));
    return now;
}

void CBasicWnd::TakeSnapshot() { snapshot_ = Current(); }

// The reconnect-info box is left out of the loop because it counts only under a condition, tested
// at the end.
bool CBasicWnd::IsModified() const {
    const Snapshot now = Current();
    for (int b = 0; b < kBoxCount; ++b) {
        if (b != kReconnectInfo && now.boxes[b] != snapshot_.boxes[b]) return true;
    }
    // Past this line the lists are equal, so the snapshot's reconnect value used below is also the
    // one selected now.
    if (now.lists != snapshot_.lists) return true;
    // The reconnect-info box means nothing while there is no reconnecting.
    return snapshot_.lists[kReconnect] != kNoReconnect &&
           now.boxes[kReconnectInfo] != snapshot_.boxes[kReconnectInfo];
}

void CBasicWnd::RevertChanges() {
    for (int b = 0; b < kBoxCount; ++b) {
        // Without reconnecting in the snapshot this box is left alone, which agrees with
        // IsModified ignoring it in that state.
        if (b == kReconnectInfo && snapshot_.lists[kReconnect] == kNoReconnect) continue;
        Check(static_cast<Box>(b), snapshot_.boxes[b] != 0);
    }
    for (int l = 0; l < kListCount; ++l) SelectValue(static_cast<List>(l), snapshot_.lists[l]);
    // Comes after the boxes and lists are back, since what is enabled follows from their restored
    // state.
    ApplyDependencies(false);
}

// Writes only what differs from the snapshot. Most settings go through the writer and its Commit,
// while automatic login, the update check and the reconnect interval also involve direct calls on
// the business object.
void CBasicWnd::SaveSettings() {
    IBusiness* business = Business();
    if (business == nullptr) return;
    const Snapshot now = Current();
    SettingWriter writer(*business);
    // Not for kAutoLogin or kUpdateCheck: their table entry holds kNoBox, which is no setting to
    // write.
    auto box = [&](Box b) {
        if (now.boxes[b] != snapshot_.boxes[b]) writer.Set(kBoxes[b].setting, now.boxes[b] ? "1" : "0");
    };
    auto list = [&](List l) {
        if (now.lists[l] != snapshot_.lists[l])
            writer.Set(Shape(l).setting, std::to_string(now.lists[l]).c_str());
    };
    box(kToolBar);
    if (now.boxes[kAutoLogin] != snapshot_.boxes[kAutoLogin]) {
        business->EnableAutoLogin(now.boxes[kAutoLogin]);
        // The flag was stored past the writer, so the change is noted by hand; Changed() below
        // decides whether the save goes on to the commit and the log.
        writer.NoteChange();
    }
    box(kRestorePreview);
    const int reconnect = now.lists[kReconnect];
    if (reconnect != snapshot_.lists[kReconnect]) {
        list(kReconnect);
        // The list holds seconds and the call is given thousandths: 10 becomes (true, 10000), and
        // no reconnecting becomes (false, 0). The -1 is singled out so that it is never cast to
        // unsigned.
        business->SetReconnectInfo(reconnect >= 0,
                                   reconnect == kNoReconnect ? 0u : static_cast<unsigned>(reconnect) * 1000u);
    }
    // While there is no reconnecting, the greyed box is not written and its stored setting stays
    // as it was.
    if (reconnect != kNoReconnect) box(kReconnectInfo);
    for (Box b : {kFloatPtz, kFixedToolBar, kMediaInfo, kGpsInfo, kHideOnline}) box(b);
    if (now.boxes[kUpdateCheck] != snapshot_.boxes[kUpdateCheck]) {
        int update = now.boxes[kUpdateCheck];
        business->SaveSystemAutoUpdate(update);
        writer.NoteChange();
    }
    box(kPlayTimeLimit);
    list(kPlayMinutes);
    list(kMaxPreview);
    list(kKeepDays);
    // With nothing to store the user is still told of success, but no log entry is written.
    if (!writer.Changed()) {
        ShowTip("常用配置保存成功!");
        return;
    }
    const bool saved = writer.Commit();
    // After a failed commit the old snapshot stays, so the page still counts as modified and the
    // next save tries the same differences again.
    if (saved) TakeSnapshot();
    WriteSaveLog("常用配置保存操作", saved);
    ShowTip(saved ? "常用配置保存成功!" : "常用配置保存失败!");
}

}  // namespace cavel
