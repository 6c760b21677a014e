#pragma once
// CDlgAutoUpdate: "检测新版本". One second after it opens it asks the update server whether
// another client version is offered; the operator may then rename the package, choose the
// folder, download it (on a worker, with stop), and install it, which first ends the client.
// A package starts only with a valid signature; otherwise it is only kept, and the operator
// is told where.
#include <functional>
#include <string>

#include "Client/Frame/CaptionFrame.h"
#include "Client/Update/PackageInstall.h"
#include "Client/Update/UpdateCheck.h"
#include "Client/Update/WindowDownload.h"
#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgAutoUpdate : public CDlgBaseMode {
public:
    static constexpr UINT kStatusId = 9001;
    // Between the status text and the left edge of its line.
    static constexpr int kStatusTextInset = 8;
    static constexpr UINT kSavePathLabelId = 9002;
    static constexpr UINT kFileNameLabelId = 9003;
    static constexpr UINT kProgressTextId = 9004;
    static constexpr UINT kNewVersionLabelId = 9005;
    static constexpr UINT kFileNameEditId = 20001;
    static constexpr UINT kSavePathEditId = 20002;
    static constexpr UINT kNewVersionEditId = 20003;
    static constexpr UINT kDownloadButtonId = 10002;
    static constexpr UINT kCancelButtonId = 10003;
    static constexpr UINT kBrowseButtonId = 10004;
    static constexpr UINT kStopButtonId = 10005;
    static constexpr UINT kInstallButtonId = 10007;
    static constexpr UINT_PTR kCheckTimer = 1;
    static constexpr UINT kCheckDelayMs = 1000;

    // Picks a folder (UTF-8 path); false when none was chosen.
    using FolderChooser = std::function<bool(std::string& folder)>;
    using PackageStarter = std::function<kvupdate::InstallStart(const std::string& package)>;

    // programFolder: the UTF-8 folder of the settings, the answer file, the client program
    // and the public key.
    CDlgAutoUpdate(CWnd* parent, ICaptionFrame* frame, std::string programFolder);
    ~CDlgAutoUpdate() override;

    void SetFolderChooser(FolderChooser chooser) { chooseFolder_ = std::move(chooser); }
    void SetPackageStarter(PackageStarter starter) { startPackage_ = std::move(starter); }
    kvupdate::UpdateCheck& Check() { return check_; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::string StatusText() const { return statusText_.GetText(); }
    std::string ProgressText() const { return progressText_.GetText(); }
    int ProgressPercent() const { return percent_; }
    bool IsProgressShown() const { return progressShown_; }
    std::string DownloadedPath() const { return downloadedPath_; }
    std::string SavePath() const { return savePath_; }

protected:
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void CreateControls();
    void LayoutControls();
    void OnBtnBrowse();
    void OnBtnDownload();
    void OnBtnInstall();
    void OnDownloadNotice(kvupdate::WindowDownload::Notice notice, int percent);
    void ShowDownloadStarted();
    void ShowDownloadStopped();
    void ShowDownloadFailed();
    void ShowDownloadSucceeded();
    void ShowControl(CWnd& control, bool show);

    ICaptionFrame* frame_;
    std::string folder_;
    std::string settingsPath_;
    std::string publicKey_;
    kvupdate::UpdateCheck check_;
    kvupdate::UpdateOffer offer_;
    kvupdate::WindowDownload download_;
    FolderChooser chooseFolder_;
    PackageStarter startPackage_;
    std::string savePath_;        // UTF-8
    std::string downloadedPath_;  // UTF-8
    bool progressShown_ = false;
    int percent_ = 0;
    CFontStatic statusText_, newVersionLabel_, fileNameLabel_, savePathLabel_, progressText_;
    CCustomEdit newVersionEdit_, fileNameEdit_, savePathEdit_;
    CPngButton browseButton_, downloadButton_, stopButton_, installButton_, cancelButton_;
};
