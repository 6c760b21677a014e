/*
 * Checks for a new client version, downloads its package and starts the installation. A one-shot
 * timer runs the check and fills offer_, from which OnBtnDownload builds the source address. The
 * download reports back through window messages, which WindowProc turns into notices that move the
 * controls between started, stopped, failed and succeeded. Only success sets downloadedPath_, the
 * package that OnBtnInstall checks, closes the client for and starts.
 */
#include "Client/Frame/DlgAutoUpdate.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QString>

#include <sys/stat.h>

#include "Client/Frame/FrameControls.h"
#include "Client/Frame/FrameTemplates.h"
#include "Client/Host/ShellContext.h"
#include "Client/Update/PackageSignature.h"
#include "Client/Update/ProfileIni.h"
#include "Client/Update/UpdateNames.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Win/CodePage.h"
#include "UiKit/SkinStyles.h"
#include "UiKit/SkinXml.h"

using kvupdate::InstallStart;
using Notice = kvupdate::WindowDownload::Notice;

namespace {

constexpr UINT kUpdateButtonStrip = 162;
constexpr UINT kBrowseStrip = 145;
constexpr COLORREF kBarColour = RGB(226, 226, 0);
constexpr DWORD kWantReturn = 0x1000;

// Paths are held as UTF-8 while the controls take ANSI text, so text is converted on its way in
// and out. If a conversion fails, the input is passed on unchanged rather than lost.
std::string ToAnsi(const std::string& utf8) {
    std::string ansi;
    return kvwin::Utf8ToAnsi(utf8, ansi) ? ansi : utf8;
}

std::string ToUtf8(const std::string& ansi) {
    std::string utf8;
    return kvwin::AnsiToUtf8(ansi, utf8) ? utf8 : ansi;
}

// A folder of that name counts as existing too, and any failure of stat counts as absent.
bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The user's download folder (XDG_DOWNLOAD_DIR, else ~/Downloads) where a desktop folder is
// asked for: a desktop folder is often missing here, a download folder is what a package
// goes into. It is made when the first download goes there.
std::string DefaultSaveFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation).toStdString();
}

bool ChooseWithDialog(std::string& folder) {
    const QString start = QString::fromStdString(DefaultSaveFolder());
    const QString chosen = QFileDialog::getExistingDirectory(
        nullptr, QString::fromUtf8("请选择一个文件夹："), start, QFileDialog::ShowDirsOnly);
    // A cancelled dialog gives an empty string; folder is then left untouched.
    if (chosen.isEmpty()) return false;
    folder = chosen.toStdString();
    return true;
}

}  // namespace

// The settings path, the key path and the check are all built from folder_, so folder_ has to be
// declared before them in the class: members are initialised in the order of declaration, not of
// this list.
CDlgAutoUpdate::CDlgAutoUpdate(CWnd* parent, ICaptionFrame* frame, std::string programFolder)
    : CDlgBaseMode(kAutoUpdateTemplate, parent),
      frame_(frame),
      folder_(std::move(programFolder)),
      settingsPath_(folder_ + "/" + kvupdate::kSettingsFile),
      publicKey_(folder_ + "/" + kvupdate::kPublicKeyFile),
      check_(folder_),
      chooseFolder_(ChooseWithDialog) {
    RegisterFrameTemplates();
    savePath_ = DefaultSaveFolder();
    // The lambda carries its own copy of the key path and so does not depend on the dialog object.
    startPackage_ = [publicKey = publicKey_](const std::string& package) {
        return kvupdate::StartPackage(package, publicKey);
    };
}

// The dialog can go while a download is running, so the download is told to stop.
CDlgAutoUpdate::~CDlgAutoUpdate() { download_.Stop(); }

BOOL CDlgAutoUpdate::OnInitDialog() {
    CDlgBaseMode::OnInitDialog();
    kvframe::SetModalTitle(*this, "检测新版本", 10);
    CreateControls();
    // The check waits for a timer, so the dialog can appear with its "checking" text first.
    SetTimer(kCheckTimer, kCheckDelayMs);
    return TRUE;
}

void CDlgAutoUpdate::CreateControls() {
    const std::string stored =
        kvupdate::GetProfileString(settingsPath_, kvupdate::kUpdateSection, "UpdatePath", "", 260);
    // A folder chosen earlier wins over the default set in the constructor; OnBtnBrowse writes
    // this entry.
    if (!stored.empty()) savePath_ = stored;
    // The controls are made with empty rectangles; LayoutControls at the end gives them their
    // places.
    const CRect zero(0, 0, 0, 0);
    kvframe::MakeLabel(statusText_, this, kStatusId, "正在检测客户端版本信息----", 0, zero);
    TextStyle status;
    // Without this style in the skin, the label keeps the look it was made with.
    if (SkinXml::GetInstance()->GetTextStyle("Function", "Cavel", "AutoUpdateCheckStatic", status)) {
        statusText_.SetTextFont(status.fontFace.c_str(), status.fontSize,
                                status.textColor.ToColorRef(), 0);
        statusText_.SetBkColor(status.bkColor.ToColorRef());
    }
    // The dialog's painted border stands inside its client area, where the line begins.
    statusText_.SetTextLeftMargin(kStatusTextInset);
    kvframe::MakeLabel(newVersionLabel_, this, kNewVersionLabelId, "新版本号：", CFontStatic::kRight, zero);
    kvframe::MakeLabel(savePathLabel_, this, kSavePathLabelId, "保存路径：", CFontStatic::kRight, zero);
    kvframe::MakeLabel(fileNameLabel_, this, kFileNameLabelId, "名称：", CFontStatic::kRight, zero);
    kvframe::MakeLabel(progressText_, this, kProgressTextId, "", CFontStatic::kCentred, zero);
    const DWORD edit = ES_MULTILINE | kWantReturn | ES_AUTOHSCROLL | WS_TABSTOP;
    kvframe::MakeEdit(fileNameEdit_, this, kFileNameEditId, edit, zero);
    kvframe::MakeEdit(savePathEdit_, this, kSavePathEditId, edit, zero);
    kvframe::MakeEdit(newVersionEdit_, this, kNewVersionEditId, edit, zero);
    savePathEdit_.SetWindowText(ToAnsi(savePath_).c_str());
    kvframe::MakeButton(downloadButton_, this, kDownloadButtonId, GetSkinModule(),
                        kUpdateButtonStrip, "下载", zero);
    kvframe::MakeButton(stopButton_, this, kStopButtonId, GetSkinModule(), kUpdateButtonStrip,
                        "停止", zero);
    kvframe::MakeButton(installButton_, this, kInstallButtonId, GetSkinModule(),
                        kUpdateButtonStrip, "安装", zero);
    kvframe::MakeButton(cancelButton_, this, kCancelButtonId, GetSkinModule(), kUpdateButtonStrip,
                        "取消", zero);
    kvframe::MakeButton(browseButton_, this, kBrowseButtonId, GetSkinModule(), kBrowseStrip, "",
                        zero);
    newVersionEdit_.EnableWindow(FALSE);
    // The folder can be changed only through the browse button, so the text shown always comes
    // from savePath_.
    savePathEdit_.EnableWindow(FALSE);
    stopButton_.ShowWindow(SW_HIDE);
    installButton_.ShowWindow(SW_HIDE);
    // Download stays disabled until the check has filled offer_, which it needs for the source
    // address.
    downloadButton_.EnableWindow(FALSE);
    cancelButton_.EnableWindow(TRUE);
    LayoutControls();
}

// Fields stretch with the dialog and the lower row hangs from its bottom edge. In a client area
// 400 wide the edits start at 80 and are 282 wide, which leaves 5 pixels before the browse button
// at 367.
void CDlgAutoUpdate::LayoutControls() {
    CRect c;
    GetClientRect(&c);
    const int L = c.left, T = c.top, R = c.right, B = c.bottom;
    auto place = [](CWnd& w, int x, int y, int cx, int cy) {
        if (w.GetSafeHwnd()) w.MoveWindow(x, y, cx, cy);
    };
    place(statusText_, L + 5, T + 50, R - 5 - (L + 5), 30);
    place(newVersionLabel_, L + 5, T + 91, 70, 20);
    place(newVersionEdit_, L + 80, T + 89, R - 38 - (L + 80), 20);
    place(fileNameLabel_, L + 5, T + 122, 70, 20);
    place(fileNameEdit_, L + 80, T + 119, R - 38 - (L + 80), 20);
    place(savePathLabel_, L + 5, T + 153, 70, 20);
    place(savePathEdit_, L + 80, T + 150, R - 38 - (L + 80), 20);
    place(browseButton_, R - 33, T + 146, 50, 40);
    place(progressText_, L + 10, B - 33, 65, 20);
    // Download, stop and install lie on the same spot; the ShowDownload methods decide which is
    // seen.
    place(downloadButton_, L + 220, B - 40, 60, 28);
    place(stopButton_, L + 220, B - 40, 60, 28);
    place(installButton_, L + 220, B - 40, 60, 28);
    place(cancelButton_, L + 290, B - 40, 60, 28);
}

void CDlgAutoUpdate::OnPaint() {
    {
        CPaintDC dc(this);
        DrawBackground(&dc);
        if (progressShown_) {
            CRect c;
            GetClientRect(&c);
            // The progress bar: a frame from L+10 to R-10, 10 high at B-60, filled to the percentage.
            const CRect bar(c.left + 10, c.bottom - 60, c.right - 10, c.bottom - 50);
            dc.FillSolidRect(&bar, RGB(255, 255, 255));
            // Multiplying before dividing keeps the integer result exact enough: a bar 380 wide at
            // 45 percent is filled for 171 pixels, whereas 45 / 100 first would give 0.
            dc.FillSolidRect(bar.left, bar.top, bar.Width() * percent_ / 100, bar.Height(),
                             kBarColour);
        }
    }
}

void CDlgAutoUpdate::OnTimer(UINT_PTR id) {
    if (id != kCheckTimer) {
        CDlgBaseMode::OnTimer(id);
        return;
    }
    // The timer would fire again, so it is stopped before the check, which then runs once per
    // dialog.
    KillTimer(kCheckTimer);
    if (check_.CheckNewVersion(offer_)) {
        statusText_.SetText("已检测到新版本客户端");
        downloadButton_.EnableWindow(TRUE);
        cancelButton_.EnableWindow(TRUE);
        fileNameEdit_.EnableWindow(TRUE);
        browseButton_.EnableWindow(TRUE);
        fileNameEdit_.SetWindowText(offer_.fileName.c_str());
        newVersionEdit_.SetWindowText(offer_.newVersion.c_str());
    } else {
        fileNameEdit_.EnableWindow(FALSE);
        browseButton_.EnableWindow(FALSE);
        statusText_.SetText("未检测到新版本客户端");
    }
}

BOOL CDlgAutoUpdate::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
    case kDownloadButtonId: OnBtnDownload(); return TRUE;
    case kCancelButtonId: OnCancel(); return TRUE;
    case kBrowseButtonId: OnBtnBrowse(); return TRUE;
    // This both stops the transfer and resets the controls.
    case kStopButtonId: ShowDownloadStopped(); return TRUE;
    case kInstallButtonId: OnBtnInstall(); return TRUE;
    default: return CDlgBaseMode::OnCommand(wParam, lParam);
    }
}

// Lets the download look at each message first. Its own messages end in OnDownloadNotice and go no
// further; the rest reach the base class.
LRESULT CDlgAutoUpdate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto onNotice = [this](Notice notice, int percent) { OnDownloadNotice(notice, percent); };
    if (download_.HandleNotice(message, wParam, lParam, onNotice)) return 0;
    return CDlgBaseMode::WindowProc(message, wParam, lParam);
}

void CDlgAutoUpdate::OnBtnBrowse() {
    std::string chosen;
    if (chooseFolder_ && chooseFolder_(chosen) && !chosen.empty()) {
        // The choice is stored at once, so it holds for the next dialog even if nothing is
        // downloaded. A cancelled choice keeps the old folder.
        savePath_ = chosen;
        kvupdate::WriteProfileString(settingsPath_, kvupdate::kUpdateSection, "UpdatePath", chosen);
    }
    savePathEdit_.SetWindowText(ToAnsi(savePath_).c_str());
}

// Builds the target from the folder and the typed name: "/data" and "pkg.bin" give
// "/data/pkg.bin", and "/data/" gives the same. The name on disk may differ from the one on the
// server, which comes from offer_. A bad name or a refused overwrite returns before anything has
// changed.
void CDlgAutoUpdate::OnBtnDownload() {
    // The operator's name becomes a file in the chosen folder: a plain name only.
    const std::string name = ToUtf8(fileNameEdit_.GetWindowText());
    if (!kvupdate::IsSafeFileName(name)) {
        ShowMessageBox("文件名不合法", "提示", 2);
        return;
    }
    std::string target = savePath_;
    if (target.empty() || target.back() != '/') target += "/";
    target += name;
    if (FileExists(target) &&
        ShowMessageBox("指定目录下文件已存在，是否覆盖？", "提示", 1) != IDOK) {
        return;
    }
    // Cleared before the start, so that a package from an earlier download cannot be installed in
    // place of one that fails.
    downloadedPath_.clear();
    // The window handle tells the download where to send its notices. If the start itself fails,
    // the failed state is shown directly.
    if (!download_.Start(GetSafeHwnd(), offer_.server + "/" + offer_.serverFile, target)) {
        ShowDownloadFailed();
        return;
    }
    ShowDownloadStarted();
}

void CDlgAutoUpdate::OnDownloadNotice(Notice notice, int percent) {
    switch (notice) {
    case Notice::kProgress:
        percent_ = percent;
        progressText_.SetText(kvupdate::WindowDownload::PercentText(percent).c_str());
        // The bar is drawn only in OnPaint, so a new percentage needs a repaint to be seen.
        Invalidate();
        return;
    case Notice::kSucceeded:
        // Stored before the controls change, as showing the install button makes this path usable.
        downloadedPath_ = download_.Target();
        ShowDownloadSucceeded();
        return;
    case Notice::kStopped: ShowDownloadStopped(); return;
    case Notice::kFailed: ShowDownloadFailed(); return;
    }
}

// Works in a fixed order: the signature check, the client's exit, then the package. A package that
// is not signed is refused while the client is still open, and the message says where the file was
// kept.
void CDlgAutoUpdate::OnBtnInstall() {
    if (kvupdate::CheckInstallable(downloadedPath_, publicKey_) == InstallStart::kNotSigned) {
        const std::string text =
            "安装包未通过签名校验，不能自动安装。\n安装包已保存在：" + ToAnsi(downloadedPath_);
        ShowMessageBox(text.c_str(), "提示", 2);
        return;
    }
    // If the operator declines, or there is no frame, nothing is started and the dialog stays as
    // it is.
    if (!frame_ || !frame_->ExitForInstall()) return;
    const InstallStart started = startPackage_ ? startPackage_(downloadedPath_)
                                               : InstallStart::kNothingToRun;
    // The client has closed by now, so the failure is shown with the global message box and not
    // the dialog's own. Other results, such as kNothingToRun when no starter is set, pass without
    // a message.
    if (started == InstallStart::kFailed) AfxMessageBox(kvupdate::InstallFailureText(downloadedPath_));
}

void CDlgAutoUpdate::OnCancel() {
    // Stops the transfer before the window it reports to is closed.
    ShowDownloadStopped();
    CDlgBaseMode::OnCancel();
}

void CDlgAutoUpdate::ShowControl(CWnd& control, bool show) {
    control.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CDlgAutoUpdate::ShowDownloadStarted() {
    // Back to 0, so a second download does not begin with the bar of the first.
    percent_ = 0;
    progressText_.SetText("开始下载");
    progressShown_ = true;
    ShowControl(progressText_, true);
    ShowControl(stopButton_, true);
    ShowControl(downloadButton_, false);
    // The folder and name stay locked while the file is being written; the stopped, failed and
    // succeeded states open them again.
    browseButton_.EnableWindow(FALSE);
    fileNameEdit_.EnableWindow(FALSE);
    Invalidate();
}

// Reached from the stop button, from OnCancel and from the download's own stopped notice, so Stop
// is also called when no transfer is running.
void CDlgAutoUpdate::ShowDownloadStopped() {
    // The worker sees the flag at its next block of the body or its next second of silence.
    download_.Stop();
    progressText_.SetText("停止下载");
    ShowControl(downloadButton_, true);
    ShowControl(stopButton_, false);
    browseButton_.EnableWindow(TRUE);
    fileNameEdit_.EnableWindow(TRUE);
}

// Serves both a start that fails and a transfer that breaks off. Folder and name open again, so
// the operator can change them and retry.
void CDlgAutoUpdate::ShowDownloadFailed() {
    progressText_.SetText("下载失败");
    ShowControl(downloadButton_, true);
    ShowControl(browseButton_, true);
    ShowControl(stopButton_, false);
    browseButton_.EnableWindow(TRUE);
    fileNameEdit_.EnableWindow(TRUE);
}

void CDlgAutoUpdate::ShowDownloadSucceeded() {
    progressText_.SetText("下载成功");
    ShowControl(progressText_, true);
    // Install takes the place of download. It uses downloadedPath_, so a folder or name changed
    // after this point does not alter what gets installed.
    ShowControl(installButton_, true);
    ShowControl(downloadButton_, false);
    ShowControl(stopButton_, false);
    browseButton_.EnableWindow(TRUE);
    fileNameEdit_.EnableWindow(TRUE);
}
