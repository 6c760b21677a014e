#pragma once
// CNovarDlg: "系统更新", the updater's one window. It names the offered package, lets the
// operator rename it and choose the folder, downloads it on a worker with progress, and starts
// it once its signature checks. "取消" starts the old client after advice; the caption's close
// button only reminds the operator to install the new one.
#include <functional>
#include <string>

#include "Client/Update/PackageInstall.h"
#include "Client/Update/UpdateCheck.h"
#include "Client/Update/WindowDownload.h"
#include "Platform/Ui/Font.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class QProgressBar;

class CNovarDlg : public CDlgBaseMode {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr UINT kTitleId = 1000;
    static constexpr UINT kSaveLabelId = 1001;
    static constexpr UINT kFolderEditId = 1002;
    static constexpr UINT kBrowseButtonId = 1003;
    static constexpr UINT kDownloadButtonId = 1004;
    static constexpr UINT kCancelButtonId = 1005;
    static constexpr UINT kProgressId = 1006;
    static constexpr UINT kStatusId = 1007;
    static constexpr UINT kNameEditId = 1008;
    static constexpr UINT kNameLabelId = 1009;
    static constexpr UINT kStopButtonId = 1010;
    static constexpr UINT kInstallButtonId = 1011;

    // programFolder: where the public key of the packages lies (UTF-8).
    CNovarDlg(CWnd* parent, std::string programFolder);
    ~CNovarDlg() override;

    // The offer of the version check; before the window opens.
    void SetDownloadInfo(const kvupdate::UpdateOffer& offer);
    // Starts the old client ("取消"); true when it runs.
    void SetClientStarter(std::function<bool()> starter) { startClient_ = std::move(starter); }
    // How a checked package is started (argv, never a shell).
    void SetSpawner(kvupdate::Spawner spawn) { spawn_ = std::move(spawn); }
    void SetTimeLimits(long connectMs, long stallMs) { download_.SetTimeLimits(connectMs, stallMs); }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::string StatusText() const { return status_.GetText(); }
    bool IsStatusShown() const { return status_.IsWindowVisible() != FALSE; }
    QProgressBar* ProgressBar() const { return progress_; }
    const std::string& SaveFolder() const { return saveFolder_; }      // UTF-8
    const std::string& TargetPath() const { return targetPath_; }      // UTF-8
    const std::string& DownloadedPath() const { return downloadedPath_; }  // UTF-8

protected:
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void LayoutControls();
    void OnDownload();
    void OnStop() { StopDownload(); }
    void OnInstall();
    void OnCancelButton();
    void OnBrowse();
    void OnNameChanged();
    void OnDownloadNotice(kvupdate::WindowDownload::Notice notice, int percent);
    void StopDownload();
    void ShowDownloadStarted();
    void ShowDownloadFailed();
    void ShowDownloadSucceeded();

    std::string programFolder_;
    kvupdate::UpdateOffer offer_;
    kvupdate::WindowDownload download_;
    std::function<bool()> startClient_;
    kvupdate::Spawner spawn_ = kvupdate::SpawnDetached;
    std::string fileName_;        // UTF-8
    std::string saveFolder_;      // UTF-8
    std::string targetPath_;      // UTF-8, the current or last attempt
    std::string downloadedPath_;  // UTF-8, empty until one completes
    bool cancelPressed_ = false;
    CFont editFont_;
    CFontStatic title_, nameLabel_, status_, saveLabel_;
    CCustomEdit nameEdit_, folderEdit_;
    CPngButton browseButton_, downloadButton_, stopButton_, installButton_, cancelButton_;
    QProgressBar* progress_ = nullptr;  // owned by the window's widget
};
