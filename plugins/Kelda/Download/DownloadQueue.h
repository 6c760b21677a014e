#pragma once
// DownloadQueue: the download list's rows and their states. At most one download runs at a
// time (the slot belongs to the Downloading row); the others wait their turn, top to bottom.
// The live rows are kept in the client database as they are added and change, at most once a
// second, so that an end of the client without its teardown loses none. The queue asks its
// owner for what is not its own: the files and their writers, the list the operator sees, the
// clock and the timer of a store put off. GUI thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Domain/LocalRecords.h"
#include "plugins/Kelda/Download/DownloadItem.h"

class IBusiness;

namespace kelda {

class DownloadQueueOwner {
public:
    virtual ~DownloadQueueOwner() = default;

    // The row's writer, its file made first, and the download asked for from the position:
    // the handle, or a negative answer with no writer left and no file it made.
    virtual long StartDownload(DownloadItem& item, int64_t position) = 0;
    // False when the row's writer failed or its file is not what was written.
    virtual bool FinishFile(const DownloadItem& item) = 0;
    // The row's writer goes; later blocks of its download find none.
    virtual void CloseFile(DownloadItem& item) = 0;
    virtual void CloseAllFiles() = 0;

    // The list: rows appended and removed in the queue's order, and their texts.
    virtual void AppendRow(const DownloadItem& item, const std::string& cameraName) = 0;
    virtual void RemoveRow(int row) = 0;
    virtual void RemoveAllRows() = 0;
    virtual void ShowStatus(int row, const std::string& text) = 0;
    virtual void ShowProgress(int row, const std::string& text) = 0;
    virtual void ShowCameraName(int row, const std::string& cameraName) = 0;
    // The speed and the remaining time emptied, and the progress too when asked.
    virtual void ClearFigures(int row, bool progressToo) = 0;

    // Milliseconds of a steady clock.
    virtual uint64_t Now() = 0;
    // StoreDue is to be called after this many milliseconds; false when it cannot be.
    virtual bool StoreLater(uint64_t ms) = 0;
};

class DownloadQueue {
public:
    static constexpr uint64_t kStoreEveryMs = 1000;
    // What Add did with the row.
    enum class Added { kWaiting, kStarted, kFailed };

    explicit DownloadQueue(DownloadQueueOwner& owner) : owner_(owner) {}
    DownloadQueue(const DownloadQueue&) = delete;
    DownloadQueue& operator=(const DownloadQueue&) = delete;

    void SetBusiness(IBusiness* business) { business_ = business; }

    int Count() const { return static_cast<int>(items_.size()); }
    // Null outside the rows.
    const DownloadItem* Item(int row) const;
    int RunningCount() const { return running_; }
    // The live row of the handle (a paused one too when asked), else -1.
    int RowOfHandle(long handle, bool pausedToo) const;
    int RowOfWriter(intptr_t writer) const;

    // A new row of a known camera: it starts when the slot is free, else it waits. The add is
    // logged with the description.
    Added Add(std::unique_ptr<DownloadItem> item, const std::string& cameraName,
              const std::string& logText);
    // The operator's buttons over the selected rows.
    void Stop(const std::vector<int>& rows);
    void Pause(const std::vector<int>& rows);
    void Start(const std::vector<int>& rows);
    // The rows go, their downloads stopped; with removeFiles their download files too.
    void Delete(const std::vector<int>& rows, bool removeFiles);
    // What the platform says of a download: connecting, running, or a failure.
    void OnStatus(long handle, int status);
    // The platform ended the download: 107 all sent, anything else cut off.
    void OnEnd(long handle, int status);
    // The row's writer could not write (a full disk, its file removed).
    void OnWriteFailed(intptr_t writer);

    // The view's window is made: stores are made again.
    void Open() { closed_ = false; }
    // The window opens: the saved rows are read once per run and, with showRows, come back
    // in their states.
    void Load(bool showRows);
    // The window closes: the live rows are kept and every download stops.
    void Save();
    // The view goes: the table is written for a list that was read, and every download
    // stops. Nothing is stored afterwards.
    void Close();
    // The live rows into the database, now or when a second since the last time has passed.
    void Store();
    // The put-off store is due.
    void StoreDue();

private:
    // The row's download went wrong on this side: stopped, the row shows "下载失败" and stays
    // paused, and its next start goes on from its file's length.
    void FailRowWriting(int row);
    // The row could not start: it frees the slot and shows "下载失败".
    void FailRow(int row);
    void ForgetWriters();
    bool TakeSlot();
    void FreeSlot();
    bool NameFileOfRow(DownloadItem& item, const std::string& cameraName, int64_t* position);
    long StartRowDownload(DownloadItem& item, int64_t position);
    void StartWaitingDownloads();
    void ResumeDownload(DownloadItem& item, int row);
    void Restore();
    void StopAll();
    void StoreNow();
    std::vector<KvDOMAIN::DownloadInfo> Collect() const;
    void WriteLog(int logType, const std::string& desc, const char* note);
    int AppendItem(std::unique_ptr<DownloadItem> item, const std::string& cameraName);

    DownloadQueueOwner& owner_;
    IBusiness* business_ = nullptr;  // not owned
    // One per list row, in the same order.
    std::vector<std::unique_ptr<DownloadItem>> items_;
    int running_ = 0;         // 1 while a row downloads
    uint64_t lastStore_ = 0;  // tick of the last store, 0 for never
    bool storePending_ = false;
    std::vector<KvDOMAIN::DownloadInfo> stored_;  // the table as last written
    bool loaded_ = false;
    bool saved_ = false;
    bool closed_ = false;
};

}  // namespace kelda
