#pragma once
// CDlgDownloadInfoView: the download list under the record results. It shows the rows of its
// download queue (one download at a time, the rows kept in the client database) and does for
// the queue what touches the window, the files and the threads: the status task and the
// refresh thread post what they learn with the download handle, and the row of that handle is
// looked up when the message arrives. The data blocks go straight from the network thread
// into the row's writer (the file map, under its lock); each writer is made, with its file,
// before its download is asked for, and the blocks name it by the callback's user value, so
// that no block that comes before the handle is lost. A writer that fails (a full disk, its
// file removed) is told to the queue, which stops its download.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Common/Domain/LocalRecords.h"
#include "Common/Domain/RecordingRecords.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinStyles.h"
#include "plugins/Kelda/Download/DownloadFile.h"
#include "plugins/Kelda/Download/DownloadItem.h"
#include "plugins/Kelda/Download/DownloadListCtrl.h"
#include "plugins/Kelda/Download/DownloadQueue.h"

class CDlgOperateTip;
class DownloadInfoThread;
class IBusiness;
namespace DOWNLOADSTATUS {
class DownloadStatusTask;
}

class CDlgDownloadInfoView : public CDialog, private kelda::DownloadQueueOwner {
public:
    // Controls and commands.
    static constexpr UINT kListId = 3000;
    static constexpr UINT kTitleId = 3001;
    static constexpr UINT kPauseId = 3002;
    static constexpr UINT kStartId = 3003;
    static constexpr UINT kDeleteId = 3004;
    static constexpr UINT kStopId = 3005;
    static constexpr UINT kOpenFolderId = 3006;
    static constexpr UINT kButtonStrip = 162;
    // From the status task and the refresh thread to the view.
    static constexpr UINT kStatusMessage = WM_USER + 7100;    // handle, status
    static constexpr UINT kProgressMessage = WM_USER + 7101;  // the samples wait in the view
    static constexpr UINT kWriteFailedMessage = WM_USER + 7102;  // wParam the writer
    // The live rows are written to the database at most this often.
    static constexpr UINT kStoreTimer = 1;
    static constexpr uint64_t kStoreEveryMs = kelda::DownloadQueue::kStoreEveryMs;
    // Columns.
    enum Column { kName, kStart, kEnd, kSize, kSpeed, kStatus, kRemaining, kProgress };

    CDlgDownloadInfoView();
    ~CDlgDownloadInfoView() override;

    void SetBusiness(IBusiness* business) {
        m_pBusiness = business;
        m_queue.SetBusiness(business);
    }
    void SetSkinModule(HMODULE skin) { m_hSkin = skin; }
    BOOL Create(CWnd* parent);
    // The client closes: the refresh pass does nothing from now on.
    void SetClosing() { m_bClosing.store(true); }
    // The clock of the writers' ticks, milliseconds; tests give their own.
    void SetTickSource(std::function<uint64_t()> tick) { m_tick = std::move(tick); }

    // Hands one recording to the list: with a null folder into the configured one.
    void AddRecordDownload(const char* folder, KvDOMAIN::RecordInfo record);
    // The window opens and closes (the panel's open and close steps).
    void LoadDownloadList();
    void SaveDownloadList();

    // Called by the business layer (any thread).
    static long ProcDownloadStatusCallback(long handle, int status, void* user);
    static void DownloadProgressCallback(long handle, int extValue, char payloadType,
                                         const char* data, int length, void* user);
    // Network thread: appends a block to the writer.
    void WriteDownloadData(intptr_t writer, const char* data, int length);
    // Refresh thread: samples every writer and posts the figures to the view.
    void RefreshDownloadProgress();

    // What tests and the panel read.
    CDownloadListCtrl& List() { return m_list; }
    CFontStatic& Title() { return m_title; }
    CPngButton& Button(UINT id);
    CDlgOperateTip* OperateTip() const { return m_pTip.get(); }
    const DownloadItem* Item(int row) const { return m_queue.Item(row); }
    int RunningCount() const { return m_queue.RunningCount(); }
    bool HasWriter(long handle) const;
    bool RefreshThreadRunning() const;
    // How many status and progress messages the view took so far (GUI thread).
    int StatusesHandled() const { return m_nStatusesHandled; }
    int WriteFailuresHandled() const { return m_nWriteFailures; }
    int ProgressPassesShown() const { return m_nPassesShown; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnPaint() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;
    void OnTimer(UINT_PTR id) override;

private:
    // Window.
    void CreateControls();
    void Layout();
    void ShowTip(const char* text);
    void ShowNoSelection();
    void OnContextMenu();
    void OpenFolder();
    void SetText(int row, int column, const std::string& text);
    void OnStop();
    void OnPause();
    void OnStart();
    void OnDelete();
    void OnProgress();

    // What the queue asks of its window.
    long StartDownload(DownloadItem& item, int64_t position) override;
    bool FinishFile(const DownloadItem& item) override;
    void CloseFile(DownloadItem& item) override;
    void CloseAllFiles() override;
    void AppendRow(const DownloadItem& item, const std::string& cameraName) override;
    void RemoveRow(int row) override;
    void RemoveAllRows() override;
    void ShowStatus(int row, const std::string& text) override;
    void ShowProgress(int row, const std::string& text) override;
    void ShowCameraName(int row, const std::string& cameraName) override;
    void ClearFigures(int row, bool progressToo) override;
    uint64_t Now() override { return m_tick(); }
    bool StoreLater(uint64_t ms) override;

    // Writers. A writer opens its file when made; false (and no writer) when it cannot.
    bool AddWriter(DownloadItem& item, int64_t bytesInFile);
    void SetWriterHandle(intptr_t writer, long handle);

    void Teardown();

    IBusiness* m_pBusiness = nullptr;  // not owned
    HMODULE m_hSkin = 0;
    SkinColor m_bkColor;
    CDownloadListCtrl m_list;
    CFontStatic m_title;
    CPngButton m_stop, m_pause, m_start, m_delete;
    std::unique_ptr<CDlgOperateTip> m_pTip;
    kelda::DownloadQueue m_queue{*this};  // GUI thread only
    int m_nStatusesHandled = 0;  // GUI thread only
    int m_nPassesShown = 0;      // GUI thread only
    int m_nWriteFailures = 0;    // GUI thread only
    bool m_bTornDown = false;
    std::atomic<bool> m_bClosing{false};
    std::function<uint64_t()> m_tick;

    struct Writer {
        long handle = -1;  // -1 until the download's handle is known
        std::unique_ptr<DownloadFile> file;
    };
    mutable std::mutex m_fileLock;
    std::map<intptr_t, Writer> m_files;  // guarded by m_fileLock; by the writer's id
    std::mutex m_sampleLock;
    std::vector<DownloadSample> m_samples;  // guarded by m_sampleLock: the last pass's
    std::atomic<HWND> m_hwnd{0};            // for the worker threads' posts
    intptr_t m_registryId = 0;              // the callbacks' user value
    std::unique_ptr<DOWNLOADSTATUS::DownloadStatusTask> m_pStatusTask;
    std::unique_ptr<DownloadInfoThread> m_pInfoThread;
};
