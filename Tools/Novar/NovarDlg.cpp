/*
 * Runs the update window from the offer to the started package. SetDownloadInfo stores the offer,
 * OnInitDialog builds the controls from it, and OnCommand sends the button clicks to their
 * handlers. OnDownload hands the transfer to download_, whose notices come back as window messages
 * through WindowProc to OnDownloadNotice, so the controls are updated on the window's own thread.
 * targetPath_ names the latest attempt and downloadedPath_ a completed one; StopDownload compares
 * them to decide what it may delete. Names and paths are kept in UTF-8 and converted to ANSI where
 * a control or the chooser needs them.
 */
#include "Tools/Novar/NovarDlg.h"

#include <QProgressBar>
#include <QStandardPaths>

#include <cstdio>
#include <mutex>

#include "Client/Host/ShellContext.h"
#include "Client/Update/PackageSignature.h"
#include "Client/Update/UpdateNames.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/FileChoosers.h"

using Notice = kvupdate::WindowDownload::Notice;
using kvupdate::InstallStart;

namespace {

constexpr UINT kButtonImage = 162;
constexpr UINT kFolderImage = 145;
// The 0x80 bit is ES_AUTOHSCROLL: a long name or path scrolls sideways instead of wrapping.
constexpr DWORD kEditStyle = 0x50011084;    // child, visible, tab stop, multi-line, Return taken
constexpr DWORD kButtonStyle = 0x5001200B;  // child, visible, tab stop, owner-drawn
constexpr COLORREF kBodyColour = RGB(226, 226, 226);
constexpr int kDlgInformBox = 3;

// The template's 204 x 117 units are of its 9-point font: 357 x 219 pixels.
void RegisterNovarTemplate() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterDialogTemplate(CNovarDlg::kTemplateId, DialogTemplate{WS_POPUP, 0, 238, 135});
    });
}

// Empty when the text has no ANSI form. For the folder field this blanks only the display;
// saveFolder_ keeps its value.
std::string ToAnsi(const std::string& utf8) {
    std::string ansi;
    return kvwin::Utf8ToAnsi(utf8, ansi) ? ansi : std::string();
}

// Empty when the text has no UTF-8 form, so that it names no file.
std::string ToUtf8(const std::string& ansi) {
    std::string utf8;
    return kvwin::AnsiToUtf8(ansi, utf8) ? utf8 : std::string();
}

std::string DesktopFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
}

void MakeLabel(CFontStatic& label, CWnd* parent, UINT id, const char* text, int alignment) {
    label.Create(text, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
    label.SetTextFont("宋体", 13, RGB(0, 0, 0), 0);
    label.SetBkColor(kBodyColour);
    label.SetAlignment(alignment);
    label.SetText(text);
}

void MakeEdit(CCustomEdit& edit, CWnd* parent, UINT id, CFont& font) {
    edit.Create(kEditStyle, CRect(0, 0, 0, 0), parent, id);
    edit.SetFont(&font);
}

void MakeButton(CPngButton& button, CWnd* parent, UINT id, HMODULE skin, UINT image,
                const char* text) {
    button.Create("", kButtonStyle, CRect(0, 0, 0, 0), parent, id);
    button.LoadImageFromResource(skin, image);
    button.SetTextLeftMargin(0);
    button.SetButtonText(text);
}

void Show(CWnd& control, bool show) { control.ShowWindow(show ? SW_SHOW : SW_HIDE); }

}  // namespace

CNovarDlg::CNovarDlg(CWnd* parent, std::string programFolder)
    : CDlgBaseMode(kTemplateId, parent),
      programFolder_(std::move(programFolder)),
      saveFolder_(DesktopFolder()) {
    RegisterNovarTemplate();
    SetTitleOffset(10);
    SetTitleFont("宋体", 12, RGB(255, 255, 255));
}

// Ends a worker that still runs before the members go. Unlike StopDownload this deletes no file,
// so a package that was just started survives the window.
CNovarDlg::~CNovarDlg() { download_.Stop(); }

// Must run before OnInitDialog, which copies fileName_ into the name field once. The offer's file
// name is converted to UTF-8 here; server and serverFile stay as they came, for the request.
void CNovarDlg::SetDownloadInfo(const kvupdate::UpdateOffer& offer) {
    offer_ = offer;
    fileName_ = ToUtf8(offer.fileName);
}

BOOL CNovarDlg::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    SetTitle("系统更新");
    // The size is in tenths of a point, so 11 points. The font comes before CreateControls, which
    // hands its address to both edits.
    editFont_.CreatePointFont(110, "宋体");
    CreateControls();
    LayoutControls();
    return TRUE;
}

// Each child window starts with an empty rectangle and gets its place from LayoutControls, so a
// control added here needs a line there too.
void CNovarDlg::CreateControls() {
    MakeLabel(title_, this, kTitleId, "检查到新版本客户端", 0);
    MakeLabel(nameLabel_, this, kNameLabelId, "名称：", CFontStatic::kRight);
    MakeLabel(status_, this, kStatusId, "", CFontStatic::kRight);
    Show(status_, false);
    MakeLabel(saveLabel_, this, kSaveLabelId, "下载到：", CFontStatic::kRight);
    MakeEdit(nameEdit_, this, kNameEditId, editFont_);
    nameEdit_.SetWindowText(ToAnsi(fileName_).c_str());
    MakeEdit(folderEdit_, this, kFolderEditId, editFont_);
    folderEdit_.SetWindowText(ToAnsi(saveFolder_).c_str());
    folderEdit_.EnableWindow(FALSE);
    MakeButton(browseButton_, this, kBrowseButtonId, GetSkinModule(), kFolderImage, "");
    MakeButton(downloadButton_, this, kDownloadButtonId, GetSkinModule(), kButtonImage, "下载");
    MakeButton(stopButton_, this, kStopButtonId, GetSkinModule(), kButtonImage, "停止");
    Show(stopButton_, false);
    MakeButton(installButton_, this, kInstallButtonId, GetSkinModule(), kButtonImage, "安装");
    Show(installButton_, false);
    MakeButton(cancelButton_, this, kCancelButtonId, GetSkinModule(), kButtonImage, "取消");
    progress_ = new QProgressBar(GetQWidget());
    progress_->setObjectName(QStringLiteral("novarProgress"));
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->hide();
}

void CNovarDlg::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    const int L = c.left, T = c.top, R = c.right;
    // Takes two corners, while MoveWindow wants a width and a height: in a client area 357 pixels
    // wide the name field runs from 67 to 347 and is 280 wide. Controls without a window are
    // skipped, since a size message can arrive before OnInitDialog has created them.
    auto place = [](CWnd& w, int left, int top, int right, int bottom) {
        if (w.GetSafeHwnd()) w.MoveWindow(left, top, right - left, bottom - top);
    };
    place(title_, L + 10, T + 50, R - 10, T + 70);
    place(nameLabel_, L + 10, T + 77, L + 65, T + 97);
    place(nameEdit_, L + 67, T + 75, R - 10, T + 95);
    place(saveLabel_, L + 10, T + 102, L + 65, T + 122);
    place(folderEdit_, L + 67, T + 100, L + 317, T + 120);
    place(browseButton_, L + 322, T + 97, L + 349, T + 125);
    place(status_, R - 110, T + 130, R - 10, T + 145);
    if (progress_) progress_->setGeometry(L + 10, T + 150, R - 10 - (L + 10), 10);
    // These share one place because the state methods swap them as the download moves on.
    for (CPngButton* b : {&downloadButton_, &stopButton_, &installButton_})
        place(*b, L + 230, T + 170, L + 290, T + 198);
    place(cancelButton_, L + 295, T + 170, L + 355, T + 198);
}

void CNovarDlg::OnSize(UINT type, int cx, int cy) {
    CDlgBaseMode::OnSize(type, cx, cy);
    LayoutControls();
}

BOOL CNovarDlg::PreTranslateMessage(MSG* msg) {
    // Neither key ends the window or reaches the fields.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CDlgBaseMode::PreTranslateMessage(msg);
}

BOOL CNovarDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kNameEditId) {
        if (HIWORD(wParam) == EN_CHANGE) OnNameChanged();
        return TRUE;
    }
    switch (LOWORD(wParam)) {
    case kDownloadButtonId: OnDownload(); return TRUE;
    case kStopButtonId: OnStop(); return TRUE;
    case kInstallButtonId: OnInstall(); return TRUE;
    case kCancelButtonId: OnCancelButton(); return TRUE;
    case kBrowseButtonId: OnBrowse(); return TRUE;
    default: return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

LRESULT CNovarDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto onNotice = [this](Notice notice, int percent) { OnDownloadNotice(notice, percent); };
    if (download_.HandleNotice(message, wParam, lParam, onNotice)) return 0;
    return CDlgBaseMode::WindowProc(message, wParam, lParam);
}

// Follows each edit, so OnDownload reads fileName_ and not the field. Text that does not convert
// leaves it empty, which OnDownload refuses.
void CNovarDlg::OnNameChanged() { fileName_ = ToUtf8(nameEdit_.GetWindowText()); }

void CNovarDlg::OnBrowse() {
    // Goes in as the starting folder, the desktop each time, and comes back as the choice. A
    // cancel, or a path without a UTF-8 form, leaves chosen empty and the folder as it was.
    std::string path = ToAnsi(DesktopFolder());
    std::string chosen;
    if (ChooseFolder(this, path, "请选择一个文件夹：") == kChooserChosen) chosen = ToUtf8(path);
    if (!chosen.empty()) saveFolder_ = chosen;
    folderEdit_.SetWindowText(ToAnsi(saveFolder_).c_str());
}

void CNovarDlg::OnDownload() {
    // Forgets an earlier success, so that stopping this attempt does not take a file already at
    // the target for its own.
    downloadedPath_.clear();
    // Comes before the name check because it makes the status visible; ShowDownloadFailed only
    // changes the text.
    ShowDownloadStarted();
    // The name becomes a file in the folder: only a plain name can be created there (an
    // emptied field names the folder itself).
    if (!kvupdate::IsSafeFileName(fileName_)) {
        OutputDebugStringA("开始下载，创建文件失败\n");
        ShowDownloadFailed();
        return;
    }
    std::string target = saveFolder_;
    if (target.empty() || target.back() != '/') target += "/";
    targetPath_ = target + fileName_;
    // The operator's name affects only the local file. The request uses the server's own path,
    // which may contain folders, such as "pkg/setup/Client.exe".
    if (!download_.Start(GetSafeHwnd(), offer_.server + "/" + offer_.serverFile, targetPath_))
        ShowDownloadFailed();
}

void CNovarDlg::OnDownloadNotice(Notice notice, int percent) {
    switch (notice) {
    case Notice::kProgress:
        progress_->setValue(percent);
        status_.SetText(kvupdate::WindowDownload::PercentText(percent).c_str());
        return;
    case Notice::kSucceeded:
        // Taken from the download and not from fileName_, which the operator may have edited since
        // the start.
        downloadedPath_ = download_.Target();
        ShowDownloadSucceeded();
        return;
    case Notice::kFailed: ShowDownloadFailed(); return;
    case Notice::kStopped: return;  // the stop has shown its state already
    }
}

// Serves the stop button and OnCancel alike, so it can run when no download has begun; targetPath_
// is then empty and nothing is deleted.
void CNovarDlg::StopDownload() {
    // The worker ends before its file goes.
    download_.Stop();
    Show(downloadButton_, true);
    Show(stopButton_, false);
    status_.SetText("停止下载");
    if (targetPath_.empty()) return;
    std::remove((targetPath_ + ".part").c_str());
    std::remove((targetPath_ + kvupdate::kSignatureSuffix).c_str());
    // A file of that name that this window did not download stays.
    if (downloadedPath_ == targetPath_) std::remove(targetPath_.c_str());
}

void CNovarDlg::ShowDownloadStarted() {
    Show(downloadButton_, false);
    Show(stopButton_, true);
    progress_->setValue(0);
    progress_->show();
    status_.SetText("开始下载");
    Show(status_, true);
}

void CNovarDlg::ShowDownloadFailed() {
    Show(downloadButton_, true);
    Show(stopButton_, false);
    status_.SetText("下载失败");
}

void CNovarDlg::ShowDownloadSucceeded() {
    Show(stopButton_, false);
    Show(installButton_, true);
    status_.SetText("下载成功");
}

void CNovarDlg::OnInstall() {
    const std::string publicKey = programFolder_ + "/" + kvupdate::kPublicKeyFile;
    // Key and package are looked at anew on each click, so a refused package can be tried again
    // once its key and signature are in place.
    const InstallStart started = kvupdate::StartPackage(downloadedPath_, publicKey, spawn_);
    if (started == InstallStart::kNotSigned || started == InstallStart::kFailed) {
        AfxMessageBox(kvupdate::InstallFailureText(downloadedPath_));
        return;
    }
    // A plain cancel: the package runs on, nothing is deleted, the client is not started.
    CDlgBaseMode::OnCancel();
}

// The flag is set first because OnCancel also serves the caption's close button and tells the two
// apart by it.
void CNovarDlg::OnCancelButton() {
    cancelPressed_ = true;
    OnCancel();
}

void CNovarDlg::OnCancel() {
    // The download ends before the box opens, so nothing more arrives while the operator reads.
    StopDownload();
    if (cancelPressed_) {
        ShowMessageBox("建议您关闭当前客户端并下载和安装最新客户端", "提示", kDlgInformBox);
        if (startClient_) startClient_();
    } else {
        ShowMessageBox("请安装最新客户端", "提示", kDlgInformBox);
    }
    CDlgBaseMode::OnCancel();
}
