#pragma once
// CDlgDownloadInfoView: the download list under the record results. One row per requested
// recording; at most one download runs at a time (the slot belongs to the Downloading row),
// the others wait their turn, top to bottom. The rows change on the GUI thread only: the
// status task and the refresh thread post what they learn with the download handle, and the
// row of that handle is looked up when the message arrives. The data blocks go straight from
// the network thread into the row's writer (the file map, under its lock); each writer is made,
// with its file, before its download is asked for, and the blocks name it by the callback's
// user value, so that no block that comes before the handle is lost. A writer that fails (a
// full disk, its file removed) stops its download; the row shows the failure and keeps what
// the file holds, and a later start goes on from the file's length.
//
// The live rows are kept in the client database as they are added and change (at most once a
// second), so that an end of the client without its teardown loses none.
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

class CDlgOperateTip;
class DownloadInfoThread;
class IBusiness;
namespace DOWNLOADSTATUS {
class DownloadStatusTask;
}

class CDlgDownloadInfoView : public CDialog {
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
    static constexpr uint64_t kStoreEveryMs = 1000;
    // Columns.
    enum Column { kName, kStart, kEnd, kSize, kSpeed, kStatus, kRemaining, kProgress };

    CDlgDownloadInfoView();
    ~CDlgDownloadInfoView() override;

    void SetBusiness(IBusiness* business) { m_pBusiness = business; }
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
    const DownloadItem* Item(int row) const;
    int RunningCount() const { return m_nRunning; }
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
    int AppendRow(std::unique_ptr<DownloadItem> item, const std::string& cameraName);
    // The camera's name in its row, once the camera is known.
    void ShowCameraName(int row, const std::string& cameraName);

    // The slot.
    bool TakeSlot();
    void FreeSlot();
    // Starting, continuing and following downloads.
    bool NameFileOfRow(DownloadItem& item, const std::string& cameraName, int64_t* position);
    long StartRowDownload(DownloadItem& item, int64_t position);
    void StartWaitingDownloads();
    int ResumeDownload(DownloadItem& item, int row);
    void OnStop();
    void OnPause();
    void OnStart();
    void OnDelete();
    void OnDownloadStatus(long handle, int status);
    void OnDownloadEnd(long handle, int status);
    void OnWriteFailed(intptr_t writer);
    // The row's download went wrong on this side: stopped, the row shows "下载失败" and stays
    // paused, and its next start goes on from its file's length.
    void FailRowWriting(int row);
    void OnProgress();
    int RowOfHandle(long handle, bool pausedToo) const;
    int RowOfWriter(intptr_t writer) const;
    void SetText(int row, int column, const std::string& text);
    void ClearFigures(int row, bool progressToo);
    void WriteLog(int logType, const std::string& desc, const char* note);

    // Writers. A writer opens its file when made; false (and no writer) when it cannot.
    bool AddWriter(DownloadItem& item, int64_t bytesInFile);
    void SetWriterHandle(intptr_t writer, long handle);
    // False when the writer failed or its file is not what was written.
    bool FinishWriter(intptr_t writer);
    void CloseDownloadFile(DownloadItem& item);
    void CloseAllWriters();

    // Persistence.
    void RestoreDownloadList();
    std::vector<KvDOMAIN::DownloadInfo> CollectDownloadList() const;
    void StopAllDownloads();
    void Teardown();
    // The live rows into the database, now or when a second since the last time has passed.
    void StoreList();
    void StoreNow();

    IBusiness* m_pBusiness = nullptr;  // not owned
    HMODULE m_hSkin = 0;
    SkinColor m_bkColor;
    CDownloadListCtrl m_list;
    CFontStatic m_title;
    CPngButton m_stop, m_pause, m_start, m_delete;
    std::unique_ptr<CDlgOperateTip> m_pTip;
    // The rows' data, one per list row in the same order; GUI thread only.
    std::vector<std::unique_ptr<DownloadItem>> m_items;
    int m_nRunning = 0;  // GUI thread only: 1 while a row downloads
    int m_nStatusesHandled = 0;  // GUI thread only
    int m_nPassesShown = 0;      // GUI thread only
    int m_nWriteFailures = 0;    // GUI thread only
    uint64_t m_lastStore = 0;    // GUI thread only: tick of the last store, 0 for never
    bool m_bStorePending = false;  // GUI thread only
    std::vector<KvDOMAIN::DownloadInfo> m_stored;  // GUI thread only: the table as last written
    bool m_bLoaded = false;
    bool m_bSaved = false;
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
