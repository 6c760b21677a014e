/*
 * Decides which row may download, carries out the operator's commands and keeps the saved list in
 * step. A start takes the single slot counted in running_, and the slot is given back when its row
 * pauses, ends or fails; the rows are then walked from the top for the next one to start. Rows are
 * named by index, so items_ and the window's list must hold the same rows in the same order.
 * Platform events arrive by handle and write failures by writer, and both are first turned into a
 * row. Load has to come before any store, and Save or Close ends storing.
 */
#include "plugins/Kelda/Download/DownloadQueue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Business/IBusiness.h"
#include "Common/Technic/TimeText.h"
#include "plugins/Kelda/Download/DownloadFolderSetting.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/Download/DownloadTexts.h"

namespace kelda {
namespace {

constexpr int kPauseCommand = 2;
constexpr int kResumeCommand = 3;
constexpr int kAddLog = 16;
constexpr int kStopLog = 32;

std::string ErrorText(int status) {
    if (status == -1321) return "摄像机被移除!";
    if (status == -1320 || status == -1201) return "无下载权限!";
    return "\n下载失败[错误码 " + std::to_string(status) + "]";
}

// Compares the list about to be written with the last one known to be in the database, so an
// unchanged list costs no write. Order and state count too: pausing a row makes the lists differ.
bool SameList(const std::vector<KvDOMAIN::DownloadInfo>& a,
              const std::vector<KvDOMAIN::DownloadInfo>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const KvDOMAIN::DownloadInfo& x, const KvDOMAIN::DownloadInfo& y) {
                          return std::strcmp(x.CameraId, y.CameraId) == 0 &&
                                 x.StartTime == y.StartTime && x.EndTime == y.EndTime &&
                                 x.Target == y.Target && x.RecordSize == y.RecordSize &&
                                 std::strcmp(x.FilePath, y.FilePath) == 0 && x.Status == y.Status;
                      });
}

}  // namespace

// ---- rows ----

const DownloadItem* DownloadQueue::Item(int row) const {
    if (row < 0 || row >= Count()) return nullptr;
    return items_[static_cast<size_t>(row)].get();
}

// Status messages ignore paused rows, while the end of a download must also reach one that was
// paused meanwhile. That is what pausedToo chooses.
int DownloadQueue::RowOfHandle(long handle, bool pausedToo) const {
    if (handle < 0) return -1;
    for (int row = 0; row < Count(); ++row) {
        const DownloadItem& item = *items_[static_cast<size_t>(row)];
        if (item.Handle != handle) continue;
        // A row that ended keeps its handle: what comes late for it changes nothing.
        if (item.State == kDownloading || item.State == kResumePending ||
            (pausedToo && item.State == kPaused))
            return row;
    }
    return -1;
}

int DownloadQueue::RowOfWriter(intptr_t writer) const {
    // Rows without a running writer all hold 0, so a search for 0 would hit an unrelated row.
    if (writer == 0) return -1;
    for (int row = 0; row < Count(); ++row)
        if (items_[static_cast<size_t>(row)]->Writer == writer) return row;
    return -1;
}

void DownloadQueue::ForgetWriters() {
    for (const auto& item : items_) item->Writer = 0;
}

int DownloadQueue::AppendItem(std::unique_ptr<DownloadItem> item, const std::string& cameraName) {
    // The window's row is added first because the item is moved away on the next line. Both
    // appends belong together, or the indexes of list and queue drift apart.
    owner_.AppendRow(*item, cameraName);
    items_.push_back(std::move(item));
    return Count() - 1;
}

// ---- the slot and the starts ----

bool DownloadQueue::TakeSlot() {
    // One download runs at a time. Whoever gets true must either bring a row to kDownloading or
    // call FreeSlot, otherwise no other row can start.
    if (running_ >= 1) return false;
    running_ = 1;
    return true;
}

void DownloadQueue::FreeSlot() {
    if (running_ > 0) --running_;
}

// The caller must hold the slot, which is given back here. Nothing is stored and no other row is
// started, so both are left to the caller.
void DownloadQueue::FailRow(int row) {
    FreeSlot();
    owner_.ShowStatus(row, "下载失败");
    items_[static_cast<size_t>(row)]->State = kFailed;
}

// A row that continues its own file goes on from the file's length; any other row gets a
// fresh name in its folder, never one that a file already holds.
bool DownloadQueue::NameFileOfRow(DownloadItem& item, const std::string& cameraName,
                                  int64_t* position) {
    *position = 0;
    const PathKind kind = KindOfPath(item.Path);
    // A waiting row always names its folder; a continued one names its file.
    const bool continuing = item.Restored && item.State != kWaiting;
    // A file of 4096 bytes gives position 4096, so the platform sends from there and the appended
    // blocks join on without a gap.
    if (continuing && kind == PathKind::kFile) return FileLength(item.Path, position);
    // Its file went meanwhile: the recording comes again from its start, in its folder.
    if (continuing && kind == PathKind::kMissing && IsDownloadFileName(item.Path)) {
        // The path and position 0 stay as they are. Only the folder is made again if it went too,
        // and the file itself appears when the writer opens it.
        std::string folder;
        return PrepareFolder(FolderOfPath(item.Path), &folder);
    }
    std::string folderText = item.Path;
    if (folderText.empty()) folderText = DownloadFolderSetting(business_);
    std::string folder, name;
    if (!PrepareFolder(folderText, &folder)) return false;
    const std::string wanted = DownloadFileName(folder, cameraName, UtcToHlvTime(item.StartTime),
                                                UtcToHlvTime(item.EndTime));
    if (!FirstFreeFileName(wanted, &name)) return false;
    // From here on the path names a file instead of a folder. The free name was found just before,
    // so the recording does not get mixed into an existing one.
    item.Path = name;
    return true;
}

long DownloadQueue::StartRowDownload(DownloadItem& item, int64_t position) {
    // Clears the old handle first, so a refused start cannot leave the row answering to an earlier
    // download. The state changes only on success, and the slot remains the caller's business.
    item.Handle = -1;
    const long handle = owner_.StartDownload(item, position);
    if (handle < 0) return handle;
    item.Handle = handle;
    item.State = kDownloading;
    return handle;
}

// Called after whatever may have freed the slot. The walk goes top to bottom and ends at the first
// waiting row that finds the slot taken, as no later row could start either. A row that fails
// gives the slot back, so the next one gets its turn in the same walk.
void DownloadQueue::StartWaitingDownloads() {
    if (business_ == nullptr) return;
    for (int row = 0; row < Count(); ++row) {
        DownloadItem& item = *items_[static_cast<size_t>(row)];
        if (item.State != kWaiting && item.State != kResumePending) continue;
        if (!TakeSlot()) return;
        if (item.State == kResumePending) {
            // ResumeDownload gives the slot back itself when the row cannot go on, so it must not
            // be freed again here.
            ResumeDownload(item, row);
            continue;
        }
        KvDOMAIN::Camera camera;
        int64_t position = 0;
        if (!business_->GetCamera(item.CameraId, camera) ||
            !NameFileOfRow(item, camera.Name, &position)) {
            FreeSlot();  // it waits on; the next row may start
            continue;
        }
        owner_.ShowCameraName(row, camera.Name);
        if (StartRowDownload(item, position) < 0) FailRow(row);
    }
}

// Called with the slot taken: a row that never got its download starts it, a paused one at
// the platform goes on.
void DownloadQueue::ResumeDownload(DownloadItem& item, int row) {
    KvDOMAIN::Camera camera;
    if (!business_->GetCamera(item.CameraId, camera)) {
        FreeSlot();
        return;
    }
    owner_.ShowCameraName(row, camera.Name);
    // No handle means the platform has no download to resume, so a new request is made. This
    // covers rows paused while waiting and rows whose file could not be written.
    if (item.Handle < 0) {
        int64_t position = 0;
        if (!NameFileOfRow(item, camera.Name, &position) || StartRowDownload(item, position) < 0)
            FailRow(row);
        return;
    }
    HLV_DATA_TYPE::MediaControl resume{kResumeCommand, 0.0f};
    if (business_->RecordDownloadCtrl(item.Handle, resume) < 0) {
        // The state is left alone on a refusal: a row the operator started stays paused, and one
        // pending its resume is tried again on the next walk.
        FreeSlot();
        return;
    }
    owner_.ShowStatus(row, "正在下载");
    item.State = kDownloading;
}

DownloadQueue::Added DownloadQueue::Add(std::unique_ptr<DownloadItem> item,
                                        const std::string& cameraName, const std::string& logText) {
    // The item joins the list before its start is tried, so a waiting or failed download has a row
    // as well.
    const int row = AppendItem(std::move(item), cameraName);
    DownloadItem& added = *items_[static_cast<size_t>(row)];
    Added result = Added::kWaiting;
    if (!TakeSlot()) {
        owner_.ShowStatus(row, "等待下载");
        added.State = kWaiting;
    } else {
        int64_t position = 0;
        if (NameFileOfRow(added, cameraName, &position) && StartRowDownload(added, position) >= 0) {
            result = Added::kStarted;
        } else {
            FailRow(row);
            result = Added::kFailed;
        }
    }
    const char* notes[] = {"等待", "成功", "失败"};
    // The note is picked by the numeric value of the result, so the order of the texts must follow
    // the order of the Added values.
    WriteLog(kAddLog, logText, notes[static_cast<int>(result)]);
    Store();
    return result;
}

// ---- the operator's buttons ----

void DownloadQueue::Stop(const std::vector<int>& rows) {
    if (business_ == nullptr) return;
    for (int row : rows) {
        DownloadItem& item = *items_[static_cast<size_t>(row)];
        if (!IsLiveState(item.State)) continue;
        const long result = business_->StopRecordDownload(item.Handle);
        // A row without a handle has nothing running at the platform and is stopped whatever the
        // call returned. If the platform refuses to stop a real handle, the row keeps its state,
        // its file and its slot.
        if (result == 0 || item.Handle < 0) {
            owner_.CloseFile(item);
            if (item.State == kDownloading) FreeSlot();
            item.State = kStopped;
            owner_.ShowStatus(row, "手动停止");
            owner_.ClearFigures(row, true);
        }
        WriteLog(kStopLog,
                 "停止下载:录像文件<>从<" + FormatUtcText(item.StartTime) + ">到<" +
                     FormatUtcText(item.EndTime) + ">",
                 "手动停止");
    }
    // Comes after the loop on purpose. With a running row 0 and a waiting row 1 both selected,
    // starting earlier would launch row 1 just before it is stopped.
    StartWaitingDownloads();
    Store();
}

void DownloadQueue::Pause(const std::vector<int>& rows) {
    if (business_ == nullptr) return;
    for (int row : rows) {
        DownloadItem& item = *items_[static_cast<size_t>(row)];
        if (item.State != kWaiting && item.State != kDownloading && item.State != kResumePending)
            continue;
        // A row that never started has nothing to pause at the platform.
        HLV_DATA_TYPE::MediaControl pause{kPauseCommand, 0.0f};
        // A refused pause leaves the row as it was, still downloading and still holding the slot.
        if (item.Handle >= 0 && business_->RecordDownloadCtrl(item.Handle, pause) < 0) continue;
        // Waiting and pending rows hold no slot, so freeing it for them would let a second
        // download run beside the first.
        if (item.State == kDownloading) FreeSlot();
        item.State = kPaused;
        owner_.ShowStatus(row, "暂停下载");
        owner_.ClearFigures(row, false);
    }
    StartWaitingDownloads();
    Store();
}

void DownloadQueue::Start(const std::vector<int>& rows) {
    if (business_ == nullptr) return;
    for (int row : rows) {
        DownloadItem& item = *items_[static_cast<size_t>(row)];
        if (item.State != kPaused) continue;
        // With rows 2 and 5 paused and the slot free, row 2 goes on at once and row 5 becomes
        // pending. It starts when a later walk finds the slot free.
        if (!TakeSlot()) {
            item.State = kResumePending;
            owner_.ShowStatus(row, "恢复下载中");
            continue;
        }
        ResumeDownload(item, row);
    }
    Store();
}

void DownloadQueue::Delete(const std::vector<int>& rows, bool removeFiles) {
    std::vector<int> order = rows;
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    // Goes from the highest row down, because erasing a row shifts the ones below it. Rows {1, 3,
    // 3} are reduced to {1, 3}, then 3 is erased before 1, so index 1 still names the intended
    // row.
    for (auto row = order.rbegin(); row != order.rend(); ++row) {
        if (*row < 0 || *row >= Count()) continue;
        DownloadItem& item = *items_[static_cast<size_t>(*row)];
        if (item.State == kDownloading || item.State == kPaused || item.State == kResumePending) {
            if (business_ != nullptr) business_->StopRecordDownload(item.Handle);
        }
        owner_.CloseFile(item);
        // Only a download's file of this row goes: a row that never started names its
        // folder, and a refused saved row another file.
        if (removeFiles && IsDownloadFileName(item.Path)) RemoveRegularFile(item.Path);
        // Must be read before the erase, which destroys the item that the reference points to.
        if (item.State == kDownloading) FreeSlot();
        items_.erase(items_.begin() + *row);
        owner_.RemoveRow(*row);
    }
    StartWaitingDownloads();
    Store();
}

// ---- what the platform and the writers say ----

void DownloadQueue::OnStatus(long handle, int status) {
    // Statuses 100 and 0 only change the shown text. Any other value ends the row as failed and
    // lets the next one start. A handle that matches no downloading or pending row is ignored.
    const int row = RowOfHandle(handle, false);
    if (row < 0 || business_ == nullptr) return;
    if (status == 100) {
        owner_.ShowStatus(row, "正在连接...");
        return;
    }
    if (status == 0) {
        owner_.ShowStatus(row, "正在下载");
        return;
    }
    DownloadItem& item = *items_[static_cast<size_t>(row)];
    owner_.ShowStatus(row, ErrorText(status));
    business_->StopRecordDownload(handle);
    // Only the row that holds the slot frees it.
    if (item.State == kDownloading) FreeSlot();
    item.State = kFailed;
    owner_.CloseFile(item);
    owner_.ClearFigures(row, false);
    StartWaitingDownloads();
    Store();
}

void DownloadQueue::OnEnd(long handle, int status) {
    // Status 107 is the one end that counts as complete; any other leaves the row aborted. Paused
    // rows are included, since their download may end as well.
    const int row = RowOfHandle(handle, true);
    // The file is checked before it is closed, because DownloadFile::Finish returns false once its
    // descriptor is gone.
    if (row >= 0 && business_ != nullptr && status == 107 &&
        !owner_.FinishFile(*items_[static_cast<size_t>(row)])) {
        // The platform sent it all, but the file does not hold it: no "100%" for that.
        FailRowWriting(row);
        return;
    }
    if (row >= 0 && business_ != nullptr) {
        DownloadItem& item = *items_[static_cast<size_t>(row)];
        business_->StopRecordDownload(handle);
        if (status == 107) {
            owner_.ShowStatus(row, "下载完成");
            owner_.ShowProgress(row, "100%");
        } else {
            owner_.ShowStatus(row, "异常终止");
        }
        owner_.ClearFigures(row, false);
        owner_.CloseFile(item);
        if (item.State == kDownloading) FreeSlot();
        item.State = status == 107 ? kFinished : kAborted;
    }
    StartWaitingDownloads();
    Store();
}

void DownloadQueue::OnWriteFailed(intptr_t writer) {
    // Looked up by writer, since a block can fail before the row has its handle. A writer that no
    // row holds is ignored.
    const int row = RowOfWriter(writer);
    if (row >= 0) FailRowWriting(row);
}

void DownloadQueue::FailRowWriting(int row) {
    DownloadItem& item = *items_[static_cast<size_t>(row)];
    if (item.Handle >= 0 && business_ != nullptr) business_->StopRecordDownload(item.Handle);
    owner_.CloseFile(item);
    if (item.State == kDownloading) FreeSlot();
    // Kept as a paused row that continues its own file: "启动" goes on from what the file
    // holds, and the row is saved with the list.
    item.State = kPaused;
    // Without a handle the next start makes a new request instead of a resume command, and
    // Restored makes NameFileOfRow take the position from the file's length. Both are needed for
    // going on in the same file.
    item.Handle = -1;
    item.Restored = true;
    owner_.ShowStatus(row, "下载失败");
    owner_.ClearFigures(row, false);
    StartWaitingDownloads();
    Store();
}

// ---- persistence ----

void DownloadQueue::Load(bool showRows) {
    saved_ = false;
    // The rows of an earlier showing were cleared together with their downloads, so no slot can
    // still be in use.
    running_ = 0;
    // The database is read once per run. Later calls rebuild the rows from the list that Save
    // handed to the business object. stored_ remembers what the database holds and is what later
    // lists are compared with.
    if (!loaded_) {
        loaded_ = true;
        if (business_ == nullptr || business_->GetAllDownloadInfo() != 0) return;
        business_->GetDownloadInfoList(stored_);
    }
    if (showRows) Restore();
}

void DownloadQueue::Restore() {
    if (business_ == nullptr) return;
    std::vector<KvDOMAIN::DownloadInfo> saved;
    business_->GetDownloadInfoList(saved);
    for (const KvDOMAIN::DownloadInfo& entry : saved) {
        if (!IsLiveState(entry.Status)) continue;
        auto item = std::make_unique<DownloadItem>();
        std::snprintf(item->CameraId, sizeof item->CameraId, "%s", entry.CameraId);
        item->StartTime = entry.StartTime;
        item->EndTime = entry.EndTime;
        item->Target = entry.Target;
        item->Size = entry.RecordSize;
        item->Path = entry.FilePath;
        item->State = entry.Status;
        item->Restored = true;
        // A camera the client does not know (yet) keeps its row under its identifier: it
        // starts once the camera is known, or goes when the operator deletes it.
        KvDOMAIN::Camera camera;
        const bool known = business_->GetCamera(item->CameraId, camera);
        // The item is moved into the list here, so the name falls back to the saved entry and the
        // row is reached through a new reference afterwards.
        const int row = AppendItem(std::move(item), known ? camera.Name : entry.CameraId);
        DownloadItem& restored = *items_[static_cast<size_t>(row)];
        if (restored.State == kWaiting) {
            owner_.ShowStatus(row, "等待下载");
            continue;
        }
        // Only a download's own file is continued; a saved path naming any other file leaves
        // that file as it is.
        const PathKind kind = KindOfPath(restored.Path);
        // A folder is accepted because a row that never started still names one. Its start will
        // then choose a fresh file name there.
        const bool usable = kind == PathKind::kFolder ||
                            (kind == PathKind::kFile && IsDownloadFileName(restored.Path));
        if (!usable) {
            owner_.ShowStatus(row, "下载失败");
            restored.State = kFailed;
            continue;
        }
        // A row that never started names its folder: it has no share on disk yet.
        int64_t length = 0;
        if (kind == PathKind::kFile && FileLength(restored.Path, &length) && restored.Size > 0) {
            // Size is in kilobytes and the length in bytes. With Size 2048 and 1048576 bytes on
            // disk, the share is 1048576 * 100 / (2048 * 1024) = 50 percent.
            const double share =
                static_cast<double>(length) * 100.0 / (static_cast<double>(restored.Size) * 1024.0);
            owner_.ShowProgress(row, FormatRunningProgress(share));
        }
        // What remains after the paused case was saved as pending or as downloading. TakeSlot is
        // the last test in the chain, so the slot is taken only for a row that is started right
        // away. The first such row gets it, and the others become pending.
        if (restored.State == kPaused) {
            owner_.ShowStatus(row, "暂停下载");
        } else if (restored.State == kResumePending || !known || !TakeSlot()) {
            owner_.ShowStatus(row, "恢复下载中...");
            restored.State = kResumePending;
        } else {
            int64_t position = 0;
            if (!NameFileOfRow(restored, camera.Name, &position) ||
                StartRowDownload(restored, position) < 0)
                FailRow(row);
        }
    }
    StartWaitingDownloads();
    Store();
}

void DownloadQueue::Save() {
    // Set first, so that Store and a late timer write nothing while the rows are torn down. An
    // emptied list would otherwise replace the saved one.
    saved_ = true;
    if (business_ == nullptr) return;
    storePending_ = false;
    // Collected before StopAll clears the items. States are kept as they stand, so a row saved as
    // downloading is started again by the next Restore if the slot is free.
    std::vector<KvDOMAIN::DownloadInfo> live = Collect();
    business_->SetDownloadInfoList(live);
    // Written to the database as well when it changed: a client that ends now without its
    // teardown keeps them.
    if (loaded_ && !SameList(live, stored_)) {
        business_->SaveAllDownloadInfo();
        stored_ = std::move(live);
    }
    StopAll();
}

// A list never read in this run holds nothing to keep: the table stays as it is.
void DownloadQueue::Close() {
    if (closed_) return;
    closed_ = true;
    if (business_ != nullptr && loaded_) {
        // After Save the items are gone but the business object still holds the list. Collecting
        // again would overwrite it with an empty one.
        if (!saved_) {
            std::vector<KvDOMAIN::DownloadInfo> live = Collect();
            business_->SetDownloadInfoList(live);
        }
        business_->SaveAllDownloadInfo();
    }
    StopAll();
}

std::vector<KvDOMAIN::DownloadInfo> DownloadQueue::Collect() const {
    std::vector<KvDOMAIN::DownloadInfo> live;
    for (const auto& item : items_) {
        // Stopped, failed, aborted and finished rows are left out, so they disappear from the
        // saved list at the next write.
        if (!IsLiveState(item->State)) continue;
        KvDOMAIN::DownloadInfo entry;
        std::snprintf(entry.CameraId, sizeof entry.CameraId, "%s", item->CameraId);
        entry.StartTime = item->StartTime;
        entry.EndTime = item->EndTime;
        entry.Target = item->Target;
        entry.RecordSize = item->Size;
        std::snprintf(entry.FilePath, sizeof entry.FilePath, "%s", item->Path.c_str());
        entry.Status = item->State;
        live.push_back(entry);
    }
    return live;
}

void DownloadQueue::Store() {
    if (business_ == nullptr || !loaded_ || saved_ || closed_) return;
    const uint64_t now = owner_.Now();
    // The first change is written at once, since 0 means nothing was written yet. After that,
    // writes are at least kStoreEveryMs apart: a change 300 ms after the last write is put off by
    // kStoreEveryMs - 300.
    if (lastStore_ == 0 || now - lastStore_ >= kStoreEveryMs) {
        StoreNow();
        return;
    }
    // One timer serves all changes made until it fires, because the list is collected only at that
    // moment.
    if (storePending_) return;
    storePending_ = owner_.StoreLater(kStoreEveryMs - (now - lastStore_));
}

void DownloadQueue::StoreDue() {
    // A timer that fires after the list was already written, or after Save, finds the flag cleared
    // and does nothing.
    if (storePending_) StoreNow();
}

// The list is written only once it was read: a list never read would replace the saved rows.
void DownloadQueue::StoreNow() {
    storePending_ = false;
    if (business_ == nullptr || !loaded_ || saved_ || closed_) return;
    std::vector<KvDOMAIN::DownloadInfo> live = Collect();
    // Returning here leaves lastStore_ untouched, so a real change soon after is not delayed by a
    // write that never happened.
    if (SameList(live, stored_)) return;
    business_->SetDownloadInfoList(live);
    business_->SaveAllDownloadInfo();
    stored_ = std::move(live);
    // At least 1, because 0 is reserved for never having written.
    lastStore_ = std::max<uint64_t>(1, owner_.Now());
}

// The platform is told to stop before the files are closed, and the items go last because their
// handles are needed for that. Ended rows are skipped, although they keep their old handle.
void DownloadQueue::StopAll() {
    for (const auto& item : items_) {
        const bool started =
            item->State == kDownloading || item->State == kPaused || item->State == kResumePending;
        if (started && item->Handle >= 0 && business_ != nullptr)
            business_->StopRecordDownload(item->Handle);
    }
    owner_.CloseAllFiles();
    ForgetWriters();
    items_.clear();
    owner_.RemoveAllRows();
}

void DownloadQueue::WriteLog(int logType, const std::string& desc, const char* note) {
    CLocalLogInfo log;
    log.nType = 1;
    log.nLogType = logType;
    log.szDesc = desc;
    log.szNote = note;
    business_->WriteLocalLog(log);
}

}  // namespace kelda
