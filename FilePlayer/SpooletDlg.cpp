/*
 * Builds and runs the player's main window, from first placement to the ordered close.
 * Initialisation creates the play list, the video view, the caption buttons and the splitter, lays
 * them out, and only then reads the two configuration files, because their values are handed on to
 * those children. Button and menu choices arrive in OnCommand, splitter moves in OnNotify, and
 * work that must wait for the shown window comes back through posted messages in WindowProc. The
 * full-screen flag, the maximised flag and the stored normal rectangle together decide size and
 * layout. CloseProgram saves the settings while the children they are read from still exist.
 */
#include "FilePlayer/SpooletDlg.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <ctime>

#include "FilePlayer/Binding/ModuleDirectory.h"
#include "FilePlayer/Dialogs/DlgAbout.h"
#include "FilePlayer/Dialogs/DlgNotice.h"
#include "FilePlayer/List/DlgList.h"
#include "FilePlayer/List/OpenFiles.h"
#include "FilePlayer/PlayerMessages.h"
#include "FilePlayer/Settings/DlgSet.h"
#include "FilePlayer/SpooletApp.h"
#include "FilePlayer/SpooletTemplates.h"
#include "FilePlayer/MainLayout.h"
#include "FilePlayer/Video/DlgVideo.h"
#include "FilePlayer/Video/DlgVideoControl.h"
#include "FilePlayer/Video/DlgVideoTool.h"
#include "FilePlayer/Video/DlgVideoView.h"
#include "FilePlayer/Video/PlayerVideoWnd.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/Font.h"
#include "Platform/Ui/Pen.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/Rgn.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/DebugOutput.h"
#include "Platform/Win/DetachedProcess.h"
#include "Platform/Win/UserFolders.h"
#include "Platform/Win/Paths.h"
#include "UiKit/MenuCH.h"

using namespace spoolet;

namespace {

constexpr DWORD kCaptionButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr int kCaptionButton = 25;

// A path that cannot be converted for the file system counts as no folder, the same as one that
// does not exist.
bool IsFolder(const std::string& gbkPath) {
    std::string fs;
    struct stat st;
    return kvwin::AnsiFileSystemPath(gbkPath.c_str(), fs) && ::stat(fs.c_str(), &st) == 0 &&
           S_ISDIR(st.st_mode);
}

}  // namespace

// Registration has to be done before OnInitDialog runs, since the list and the view are created
// there from templates of the same set.
CSpooletDlg::CSpooletDlg() : CDialogEx(kMainTemplate, nullptr) { RegisterSpooletTemplates(); }

CSpooletDlg::~CSpooletDlg() {
    // The global pointer is cleared only if it still names this window, so destroying one dialog
    // cannot unregister another that took its place.
    if (GetMainDlg() == this) SetMainDlg(nullptr);
}

CPngButton* CSpooletDlg::CaptionButton(UINT id) {
    switch (id) {
        case kMaximiseId: return &maximise_;
        case kRestoreId: return &restore_;
        case kMinimiseId: return &minimise_;
        case kCloseId: return &close_;
        case kMenuId: return &menu_;
        default: return nullptr;
    }
}

BOOL CSpooletDlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // Set before the children are created, so that code running during their creation can already
    // reach the main window. GetMainView still returns null until CreateChildren has made the
    // view.
    SetMainDlg(this);
    if (icon_.LoadResource(GetGlimraModule(), 115, RT_ICON))
        GetQWidget()->setWindowIcon(QIcon(QPixmap::fromImage(icon_.GetQImage())));
    PlaceAtStart();
    // The window layer centres a dialog that its initialisation left at its first place,
    // (0, 0) here: it is placed once more when it has shown.
    PostMessage(kMsgPlaceAtStart);
    SetWindowText("Spoolet");
    CreateChildren();
    // Comes after CreateChildren, which loads the configuration: only then does PicDir hold the
    // saved folder, and an empty value really means that none was set.
    PrepareCaptureFolder();
    return TRUE;
}

void CSpooletDlg::PlaceAtStart() {
    // The window takes 70 percent of the screen in each direction, cut to whole pixels: a 1920 x
    // 1080 screen gives 1344 x 756.
    const int width = static_cast<int>(GetSystemMetrics(SM_CXSCREEN) * 0.7);
    const int height = static_cast<int>(GetSystemMetrics(SM_CYSCREEN) * 0.7);
    MoveWindow(0, 0, width, height, FALSE);
}

void CSpooletDlg::CreateChildren() {
    list_ = std::make_unique<CDlgList>(this);
    list_->Create(kListTemplate, this);
    list_->ShowWindow(SW_SHOW);
    view_ = std::make_unique<CDlgVideoView>(this);
    view_->Create(kVideoViewTemplate, this);
    view_->ShowWindow(SW_SHOW);
    struct Caption {
        CPngButton& button;
        UINT id;
        UINT image;
        const char* tip;
        bool shown;
    };
    // Maximise and restore share one place in the layout, so only one of the two may be visible;
    // the window starts unmaximised, hence restore starts hidden.
    const Caption buttons[] = {{maximise_, kMaximiseId, 174, "最大化", true},
                               {restore_, kRestoreId, 182, "恢复", false},
                               {minimise_, kMinimiseId, 175, "最小化", true},
                               {close_, kCloseId, 166, "关闭", true},
                               {menu_, kMenuId, 183, "主菜单", true}};
    for (const Caption& b : buttons) {
        b.button.Create("", kCaptionButtonStyle, CRect(0, 0, kCaptionButton, kCaptionButton), this, b.id);
        b.button.SetIgnoreTransparentPoints(true).SetRefreshParentOnLeave(false);
        b.button.LoadImageFromResource(GetGlimraModule(), b.image);
        b.button.SetToolTipText(b.tip, TRUE);
        b.button.ShowWindow(b.shown ? SW_SHOW : SW_HIDE);
    }
    splitter_.Create(this, CRect(251, 36, 253, 400));
    splitter_.SetDlgCtrlID(kSplitterId);
    splitter_.ShowWindow(SW_SHOW);
    LayoutChildren();
    // Both reads come last because they pass colours, the on-top state and the play list to the
    // list and the view, and would skip those steps if the windows did not exist yet.
    ReadColourConfig();
    LoadConfigData();
}

// Can run before the children exist, because OnSize calls it as well; each child is therefore
// moved only once it has a window. The splitter gets its travel limits from the same computed
// layout as its place, so both follow a change of window size.
void CSpooletDlg::LayoutChildren() {
    CRect c;
    GetClientRect(&c);
    const MainLayout m = ComputeMainLayout(c, isFullScreen != 0, isListHidden != 0);
    const std::pair<CPngButton*, const CRect*> places[] = {
        {&menu_, &m.menu},         {&minimise_, &m.minimise}, {&maximise_, &m.maximise},
        {&restore_, &m.maximise}, {&close_, &m.close}};
    for (const auto& [button, rect] : places) {
        if (button->GetSafeHwnd()) button->MoveWindow(rect);
    }
    if (list_ && list_->GetSafeHwnd()) list_->MoveWindow(&m.list);
    if (splitter_.GetSafeHwnd()) {
        splitter_.MoveWindow(&m.splitter);
        splitter_.SetRange(m.splitterMin, m.splitterMax);
    }
    if (view_ && view_->GetSafeHwnd()) view_->MoveWindow(&m.view);
}

// Queues a text for the operator, comparing by content. If both configuration files are
// unreadable, the same text arrives twice but is stored once. Only the first entry posts the
// message, since one run of ShowNotices handles the whole queue.
void CSpooletDlg::TellOperator(const char* text) {
    for (const std::string& told : notices_) {
        if (told == text) return;
    }
    notices_.push_back(text);
    // Once the window shows: this runs while it is being made.
    if (notices_.size() == 1) PostMessage(kMsgTellOperator);
}

void CSpooletDlg::ShowNotices() {
    // The queue is emptied before the first modal dialog opens. A text added while a dialog is up
    // then finds an empty queue, posts its own message and is not lost or shown twice.
    const std::vector<std::string> notices = std::move(notices_);
    notices_.clear();
    for (const std::string& text : notices) {
        CDlgError dialog(this);
        dialog.SetMessage(text);
        dialog.DoModal();
    }
}

// Reads into a local copy, so a failed read leaves the present colours as they are. Only an
// unreadable file is reported; other failures keep the defaults silently.
void CSpooletDlg::ReadColourConfig() {
    ColourConfig read;
    ConfigLoad how = ConfigLoad::kLoaded;
    if (!::ReadColourConfig(GetModuleDirectory() + "config.xml", read, &how)) {
        if (how == ConfigLoad::kUnreadable) TellOperator(kConfigUnreadableText);
        return;
    }
    colours = read;
    // The main window's own colour needs no hand-over, as OnPaint takes it from colours; the
    // children hold copies and must be given theirs.
    if (list_) list_->SetBackColour(colours.list);
    if (view_ == nullptr) return;
    if (CDlgVideoTool* tool = view_->Tool()) {
        tool->toolR = colours.videoTool.r;
        tool->toolG = colours.videoTool.g;
        tool->toolB = colours.videoTool.b;
    }
    if (CDlgVideoControl* control = view_->Control()) {
        control->backR = colours.videoControl.r;
        control->backG = colours.videoControl.g;
        control->backB = colours.videoControl.b;
    }
    Invalidate();
}

void CSpooletDlg::LoadConfigData() {
    // Starts from the present values, so a setting that the read does not touch comes back
    // unchanged instead of being blanked below.
    ConfigSettings settings;
    settings.picDir = PicDir;
    settings.picFormat = PicFormat;
    settings.picSpan = PicSpan;
    settings.picMax = PicMax;
    const std::string file = GetModuleDirectory() + "configData.xml";
    const ConfigLoad how = ::LoadConfigData(file, settings, GetPlayList());
    // A missing file is no error: the defaults stay and the operator is told nothing.
    if (how == ConfigLoad::kMissing) return;
    if (how == ConfigLoad::kUnreadable) {
        TellOperator(kConfigUnreadableText);
        return;
    }
    if (how == ConfigLoad::kDamaged) {
        // Kept aside before the close writes the file anew from what could be read.
        const std::string aside = KeepDamagedAside(file, std::time(nullptr));
        OutputDebugStringA(("configData.xml damaged, kept as " + aside).c_str());
        TellOperator(kConfigDamagedText);
    }
    // A damaged file also gets this far, so the values that could be read from it are still
    // applied.
    PicDir = settings.picDir;
    PicFormat = settings.picFormat;
    PicSpan = settings.picSpan;
    PicMax = settings.picMax;
    CDlgVideoTool* tool = view_ ? view_->Tool() : nullptr;
    // The stored value has the sense of "not on top": 1 leads to SetNotOnTop, any other value to
    // SetAlwaysOnTop. If wndTopRead is false, the tool bar keeps its own state.
    if (settings.wndTopRead && tool != nullptr) {
        tool->notOnTop = static_cast<int>(settings.wndTop);
        if (settings.wndTop == 1)
            tool->SetNotOnTop();
        else
            tool->SetAlwaysOnTop();
    }
    if (list_) list_->SendMessage(kMsgShowItems, reinterpret_cast<WPARAM>(&GetPlayList()), 0);
}

// Gathers the settings from this window and the on-top state from the tool bar, so it must run
// while view_ still exists. Without a tool bar it writes 1, which the next load takes as not on
// top.
void CSpooletDlg::SaveConfigData() {
    ConfigSettings settings;
    settings.picDir = PicDir;
    settings.picFormat = PicFormat;
    settings.picSpan = PicSpan;
    settings.picMax = PicMax;
    CDlgVideoTool* tool = view_ ? view_->Tool() : nullptr;
    settings.wndTop = tool != nullptr ? tool->notOnTop : 1;
    ::SaveConfigData(GetModuleDirectory() + "configData.xml", settings, GetPlayList());
}

bool CSpooletDlg::IsTopmost() const { return (GetExStyle() & WS_EX_TOPMOST) != 0; }

// With no folder set, PicDir becomes the default pictures folder. A folder that is set but does
// not exist is created here, one level only, so its parent must already be there.
void CSpooletDlg::PrepareCaptureFolder() {
    if (PicDir.empty()) {
        PicDir = kvwin::DefaultFileFolder(kvwin::UserFileKind::kPictures);
        return;
    }
    std::string fs;
    if (!IsFolder(PicDir) && kvwin::AnsiFileSystemPath(PicDir.c_str(), fs)) ::mkdir(fs.c_str(), 0755);
}

// Returns what the window's Capture returns, or an empty string without capturing if not even a
// default folder can be found.
std::string CSpooletDlg::CaptureIn(CPlayerVideoWnd& window) {
    // An emptied folder setting captures into the default folder, never the root.
    const std::string folder = kvwin::FileFolderOrDefault(PicDir, kvwin::UserFileKind::kPictures);
    if (folder.empty()) return std::string();
    return window.Capture(PicFormat, folder);
}

void CSpooletDlg::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    // The rounded region is renewed when the size it was made for changed: a new mask on
    // every paint would make each small repaint inside the window redo the whole window.
    if (!(c.Size() == regionSize_)) {
        CRgn region;
        // As in Win32, a region of this kind leaves out its right and bottom edges, so one pixel
        // is added to keep the last column and row of the client area.
        region.CreateRoundRectRgn(static_cast<int>(c.left), static_cast<int>(c.top),
                                  static_cast<int>(c.right) + 1, static_cast<int>(c.bottom) + 1,
                                  5, 5);
        SetWindowRgn(&region, FALSE);
        regionSize_ = c.Size();
    }
    dc.FillSolidRect(&c, ToColorRef(colours.main));
    if (!icon_.IsNull()) dc.DrawImage(icon_, 0, 0);
    CFont font;
    font.CreateFont(22, 0, 0, 0, 700, FALSE, FALSE, FALSE, 0, 0, 0, 0, 0, "微软雅黑");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetTextColor(RGB(209, 233, 253));
    dc.SetBkMode(TRANSPARENT);
    CRect title(c.left + 32, c.top + 4, c.left + 182, c.top + 38);
    dc.DrawText("Spoolet", -1, &title, DT_WORDBREAK);
    // The former font is selected back before the local one is destroyed at the end of the
    // function; a font must not be deleted while a device context uses it. The pen below follows
    // the same rule.
    dc.SelectObject(oldFont);
    CPen pen(PS_SOLID, 1, RGB(0, 7, 10));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(static_cast<int>(c.left), static_cast<int>(c.top) + 35);
    dc.LineTo(static_cast<int>(c.right), static_cast<int>(c.top) + 35);
    dc.SelectObject(old);
}

void CSpooletDlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    LayoutChildren();
    Invalidate();
}

void CSpooletDlg::OnLButtonDown(UINT flags, CPoint point) {
    // Any free spot of the window's own surface drags it, as its caption would.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialogEx::OnLButtonDown(flags, point);
}

BOOL CSpooletDlg::PreTranslateMessage(MSG* msg) {
    // Enter is swallowed because a dialog's default handling would turn it into OnOK, which ends
    // the dialog without the steps of CloseProgram.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

BOOL CSpooletDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (wParam == kSplitterId) {
        const auto* notify = reinterpret_cast<const CSplitterControl::Notify*>(lParam);
        // The two widths change by opposite amounts, so the total stays the same: a delta of 20
        // makes the list 20 wider and the view 20 narrower.
        CSplitterControl::ResizeWindowWidth(list_.get(), notify->delta,
                                            CSplitterControl::kAlignLeft);
        // The view keeps its right edge; its left edge moves with the bar.
        CSplitterControl::ResizeWindowWidth(view_.get(), -notify->delta,
                                            CSplitterControl::kAlignRight);
        Invalidate();
        UpdateWindow();
        *result = 0;
        return TRUE;
    }
    return CDialogEx::OnNotify(wParam, lParam, result);
}

void CSpooletDlg::Maximise() {
    // The normal rectangle is stored only on the way out of the normal state. Going to full screen
    // from a maximised window calls this again, and storing then would replace the rectangle
    // Restore needs with the maximised one.
    if (!maximised_) GetWindowRect(&normal_);
    maximised_ = true;
    RECT area{};
    // If no usable work area is reported, the window is maximised through Qt instead.
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0) && area.right > area.left)
        MoveWindow(&area);
    else
        GetQWidget()->showMaximized();
}

void CSpooletDlg::Restore() {
    if (!maximised_) return;
    maximised_ = false;
    MoveWindow(&normal_);
}

void CSpooletDlg::SetFullScreen(int on) {
    // Set before the window is resized, because the resize can reach LayoutChildren through
    // OnSize, and that must already see the new state.
    isFullScreen = on;
    if (list_) list_->ShowWindow(on ? SW_HIDE : SW_SHOW);
    if (maximise_.GetSafeHwnd() && restore_.GetSafeHwnd() && minimise_.GetSafeHwnd() &&
        close_.GetSafeHwnd() && menu_.GetSafeHwnd()) {
        const int show = on ? SW_HIDE : SW_SHOW;
        for (CWnd* w : {static_cast<CWnd*>(&splitter_), static_cast<CWnd*>(&menu_),
                        static_cast<CWnd*>(&minimise_), static_cast<CWnd*>(&close_),
                        static_cast<CWnd*>(&maximise_)})
            w->ShowWindow(show);
        // Hidden in both directions. Leaving full screen goes back to the normal rectangle, even
        // if the window was maximised before, so maximise is then the button that fits.
        restore_.ShowWindow(SW_HIDE);
    }
    if (on)
        Maximise();
    else
        Restore();
    // Called explicitly, since a window that was already maximised keeps its size and may get no
    // OnSize, yet the layout still differs in full screen.
    LayoutChildren();
    if (view_) view_->SetFocus();
    Invalidate();
    UpdateWindow();
}

LRESULT CSpooletDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kMsgPlaceAtStart) {
        PlaceAtStart();
        return 0;
    }
    if (message == kMsgTellOperator) {
        ShowNotices();
        return 0;
    }
    if (message == kMsgFullScreen) {
        SetFullScreen(static_cast<int>(wParam));
        return 1;
    }
    return CDialogEx::WindowProc(message, wParam, lParam);
}

void CSpooletDlg::ShowMainMenu() {
    SetFocus();
    CMenuCH open;
    open.CreatePopupMenu();
    open.SetItemWidth(150);
    open.SetItemHeight(25);
    open.SetDrawStyle(3);
    open.AppendMenu(MF_STRING, kOpenFileCommand, "打开文件");
    open.AppendMenu(MF_STRING, kOpenFolderCommand, "打开文件夹");
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetItemWidth(150);
    menu.SetItemHeight(25);
    menu.SetDrawStyle(3);
    // The submenu is passed by address, so it has to stay alive until the menu has been tracked;
    // both are locals of this function for that reason.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(&open), "打开");
    menu.AppendMenu(MF_STRING, kSettingsCommand, "设置");
    menu.AppendMenu(MF_STRING, kManualCommand, "用户手册");
    menu.AppendMenu(MF_STRING, kAboutCommand, "关于");
    POINT at{};
    GetCursorPos(&at);
    // The chosen entry is not returned here but arrives as a command in OnCommand, with this
    // window as the menu's owner.
    menu.TrackPopupMenu(TPM_LEFTALIGN, static_cast<int>(at.x), static_cast<int>(at.y), this);
    menu.DestroyMenu();
    open.DestroyMenu();
}

void CSpooletDlg::OpenManual() {
    // Through the desktop's opener, from an argument vector, in the program folder.
    std::string name;
    // The name contains Chinese characters and must be UTF-8 for the opener; if the conversion
    // fails, nothing is started.
    if (!kvwin::AnsiToUtf8(kManualName, name)) return;
    kvwin::SpawnDetachedIn({"xdg-open", name}, GetModuleDirectory());
}

void CSpooletDlg::OnOpenFile() {
    SetFocus();
    std::string chosen;
    if (!ChooseFileToOpen(this, GetPlayList(), chosen)) return;
    // Duplicates are removed before the list window is told to show the items, so it never
    // displays entries that are about to go. The chosen file is then played by its path, not by
    // its position in the list.
    RemoveDuplicateItems(GetPlayList());
    if (list_) list_->SendMessage(kMsgShowItems, reinterpret_cast<WPARAM>(&GetPlayList()), 0);
    if (view_ && view_->Video()) view_->Video()->PlayOrResumeInCurrent(chosen);
}

// Works like OnOpenFile, except that it only fills the list and starts no playback.
void CSpooletDlg::OnOpenFolder() {
    if (!ChooseFolderToOpen(this, GetPlayList())) return;
    RemoveDuplicateItems(GetPlayList());
    if (list_) list_->SendMessage(kMsgShowItems, reinterpret_cast<WPARAM>(&GetPlayList()), 0);
}

// The order matters: settings are saved while the tool bar can still be asked, playback stops
// before its windows go, and the dialog ends last. Resetting the pointers makes the null checks in
// OnDestroy and LayoutChildren skip the destroyed children.
void CSpooletDlg::CloseProgram() {
    SaveConfigData();
    ShowWindow(SW_HIDE);
    if (view_ && view_->Video()) view_->Video()->StopAll();
    if (list_) {
        list_->DestroyWindow();
        list_.reset();
    }
    if (view_) {
        view_->DestroyWindow();
        view_.reset();
    }
    EndDialog(IDOK);
}

BOOL CSpooletDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kMaximiseId:
            // Maximise and Restore do not touch the buttons, so the visible one is swapped here;
            // SetFullScreen sets them itself.
            maximise_.ShowWindow(SW_HIDE);
            restore_.ShowWindow(SW_SHOW);
            Maximise();
            Invalidate();
            return TRUE;
        case kRestoreId:
            maximise_.ShowWindow(SW_SHOW);
            restore_.ShowWindow(SW_HIDE);
            Restore();
            Invalidate();
            return TRUE;
        case kMinimiseId: GetQWidget()->showMinimized(); return TRUE;
        case kCloseId: CloseProgram(); return TRUE;
        case kMenuId: ShowMainMenu(); return TRUE;
        case kSettingsCommand: {
            CDlgSet settings(this);
            settings.DoModal();
            return TRUE;
        }
        case kManualCommand: OpenManual(); return TRUE;
        case kAboutCommand: {
            CDlgAbout about(this);
            about.DoModal();
            return TRUE;
        }
        case kOpenFileCommand: OnOpenFile(); return TRUE;
        case kOpenFolderCommand: OnOpenFolder(); return TRUE;
        default: return CDialogEx::OnCommand(wParam, lParam);
    }
}

// Esc and Qt's own close request end nothing: only the close button does.
void CSpooletDlg::OnCancel() {}

void CSpooletDlg::OnDestroy() {
    CDialogEx::OnDestroy();
    // Covers a window destroyed without CloseProgram; after CloseProgram both pointers are null
    // and nothing is left to do.
    if (view_) view_->DestroyWindow();
    if (list_) list_->DestroyWindow();
}
