// The download list's data path: blocks into the writers, the refresh pass over them, and the
// list's persistence across closing the window and ending the client.
#include <algorithm>
#include <cstring>

#include "Business/IBusiness.h"
#include "Platform/Ui/WindowHandle.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Download/DownloadInfoThread.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/Download/DownloadStatusTask.h"
#include "plugins/Kelda/Download/DownloadTexts.h"
#include "plugins/Kelda/Download/DownloadViewRegistry.h"

// ---- writers ----

bool CDlgDownloadInfoView::AddWriter(DownloadItem& item, int64_t bytesInFile) {
    const int64_t sizeBytes = item.Size > 0 ? static_cast<int64_t>(item.Size) * 1024 : 0;
    auto file = std::make_unique<DownloadFile>(item.Path, bytesInFile, sizeBytes, m_tick());
    if (!file->Open()) return false;
    const intptr_t id = DownloadViewRegistry::Instance().Add(this);
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        m_files[id] = Writer{-1, std::move(file)};
    }
    item.Writer = id;
    return true;
}

void CDlgDownloadInfoView::SetWriterHandle(intptr_t writer, long handle) {
    std::lock_guard<std::mutex> guard(m_fileLock);
    auto found = m_files.find(writer);
    if (found != m_files.end()) found->second.handle = handle;
}

bool CDlgDownloadInfoView::FinishWriter(intptr_t writer) {
    std::lock_guard<std::mutex> guard(m_fileLock);
    auto found = m_files.find(writer);
    return found != m_files.end() && found->second.file->Finish();
}

void CDlgDownloadInfoView::CloseDownloadFile(DownloadItem& item) {
    const intptr_t id = item.Writer;
    item.Writer = 0;
    if (id == 0) return;
    // Blocks that come later find no writer.
    DownloadViewRegistry::Instance().Remove(id);
    std::unique_ptr<DownloadFile> closing;
    std::lock_guard<std::mutex> guard(m_fileLock);
    auto found = m_files.find(id);
    if (found == m_files.end()) return;
    closing = std::move(found->second.file);
    m_files.erase(found);
}

void CDlgDownloadInfoView::CloseAllWriters() {
    std::map<intptr_t, Writer> closing;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        closing.swap(m_files);
    }
    for (const auto& entry : closing) DownloadViewRegistry::Instance().Remove(entry.first);
    for (const auto& item : m_items) item->Writer = 0;
}

bool CDlgDownloadInfoView::HasWriter(long handle) const {
    std::lock_guard<std::mutex> guard(m_fileLock);
    for (const auto& entry : m_files)
        if (entry.second.handle == handle) return true;
    return false;
}

bool CDlgDownloadInfoView::RefreshThreadRunning() const {
    return m_pInfoThread != nullptr && m_pInfoThread->IsRunning();
}

void CDlgDownloadInfoView::DownloadProgressCallback(long handle, int, char, const char* data,
                                                    int length, void* user) {
    if (user == nullptr || data == nullptr || handle < 0 || length <= 0) return;
    DownloadViewRegistry::Instance().With(user, [&](CDlgDownloadInfoView& view) {
        view.WriteDownloadData(reinterpret_cast<intptr_t>(user), data, length);
    });
}

void CDlgDownloadInfoView::WriteDownloadData(intptr_t writer, const char* data, int length) {
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        auto found = m_files.find(writer);
        // Stopped or ended meanwhile: the block is dropped.
        if (found == m_files.end() || found->second.file->Failed()) return;
        if (!found->second.file->Write(data, length, m_tick())) {
            // Told once: the writer refuses every block from now on.
            ::PostMessage(m_hwnd.load(), kWriteFailedMessage, static_cast<WPARAM>(writer), 0);
            return;
        }
    }
    if (!m_bClosing.load()) m_pInfoThread->Start();
}

void CDlgDownloadInfoView::RefreshDownloadProgress() {
    if (m_bClosing.load()) return;
    std::vector<DownloadSample> samples;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        for (auto& entry : m_files) samples.push_back(entry.second.file->Sample(entry.first));
    }
    {
        std::lock_guard<std::mutex> guard(m_sampleLock);
        m_samples = std::move(samples);
    }
    ::PostMessage(m_hwnd.load(), kProgressMessage, 0, 0);
}

// A pass that saw less than a second of writing empties the speed and the remaining time and
// leaves the progress as it was.
void CDlgDownloadInfoView::OnProgress() {
    std::vector<DownloadSample> samples;
    {
        std::lock_guard<std::mutex> guard(m_sampleLock);
        samples.swap(m_samples);
    }
    for (const DownloadSample& sample : samples) {
        const int row = RowOfWriter(sample.writer);
        if (row < 0 || m_items[static_cast<size_t>(row)]->State != kelda::kDownloading) continue;
        SetText(row, kSpeed, kelda::FormatDownloadSpeed(sample.speed));
        SetText(row, kRemaining, kelda::FormatRemainingTime(sample.remaining));
        if (sample.remaining != 0)
            SetText(row, kProgress, kelda::FormatRunningProgress(sample.progress));
    }
}

// ---- persistence ----

namespace {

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

void CDlgDownloadInfoView::LoadDownloadList() {
    m_bSaved = false;
    m_nRunning = 0;
    if (!m_bLoaded) {
        m_bLoaded = true;
        if (m_pBusiness == nullptr || m_pBusiness->GetAllDownloadInfo() != 0) return;
        m_pBusiness->GetDownloadInfoList(m_stored);
    }
    RestoreDownloadList();
}

void CDlgDownloadInfoView::RestoreDownloadList() {
    if (GetSafeHwnd() == 0 || m_pBusiness == nullptr) return;
    std::vector<KvDOMAIN::DownloadInfo> saved;
    m_pBusiness->GetDownloadInfoList(saved);
    for (const KvDOMAIN::DownloadInfo& entry : saved) {
        if (!kelda::IsLiveState(entry.Status)) continue;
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
        const bool known = m_pBusiness->GetCamera(item->CameraId, camera);
        const int row = AppendRow(std::move(item), known ? camera.Name : entry.CameraId);
        DownloadItem& restored = *m_items[static_cast<size_t>(row)];
        if (restored.State == kelda::kWaiting) {
            SetText(row, kStatus, "等待下载");
            continue;
        }
        // Only a download's own file is continued; a saved path naming any other file leaves
        // that file as it is.
        const kelda::PathKind kind = kelda::KindOfPath(restored.Path);
        const bool usable = kind == kelda::PathKind::kFolder ||
                            (kind == kelda::PathKind::kFile && kelda::IsDownloadFileName(restored.Path));
        if (!usable) {
            SetText(row, kStatus, "下载失败");
            restored.State = kelda::kFailed;
            continue;
        }
        // A row that never started names its folder: it has no share on disk yet.
        int64_t length = 0;
        if (kind == kelda::PathKind::kFile && kelda::FileLength(restored.Path, &length) &&
            restored.Size > 0) {
            const double share = static_cast<double>(length) * 100.0 /
                                 (static_cast<double>(restored.Size) * 1024.0);
            SetText(row, kProgress, kelda::FormatRunningProgress(share));
        }
        if (restored.State == kelda::kPaused) {
            SetText(row, kStatus, "暂停下载");
        } else if (restored.State == kelda::kResumePending || !known || !TakeSlot()) {
            SetText(row, kStatus, "恢复下载中...");
            restored.State = kelda::kResumePending;
        } else {
            int64_t position = 0;
            if (!NameFileOfRow(restored, camera.Name, &position) ||
                StartRowDownload(restored, position) < 0) {
                FreeSlot();
                SetText(row, kStatus, "下载失败");
                restored.State = kelda::kFailed;
            }
        }
    }
    StartWaitingDownloads();
    StoreList();
}

void CDlgDownloadInfoView::SaveDownloadList() {
    m_bSaved = true;
    if (m_pBusiness == nullptr) return;
    if (GetSafeHwnd() != 0) KillTimer(kStoreTimer);
    m_bStorePending = false;
    std::vector<KvDOMAIN::DownloadInfo> live = CollectDownloadList();
    m_pBusiness->SetDownloadInfoList(live);
    // Written to the database as well when it changed: a client that ends now without its
    // teardown keeps them.
    if (m_bLoaded && !SameList(live, m_stored)) {
        m_pBusiness->SaveAllDownloadInfo();
        m_stored = std::move(live);
    }
    StopAllDownloads();
}

std::vector<KvDOMAIN::DownloadInfo> CDlgDownloadInfoView::CollectDownloadList() const {
    std::vector<KvDOMAIN::DownloadInfo> live;
    for (const auto& item : m_items) {
        if (!kelda::IsLiveState(item->State)) continue;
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

void CDlgDownloadInfoView::StoreList() {
    if (m_pBusiness == nullptr || !m_bLoaded || m_bSaved || m_bTornDown) return;
    const uint64_t now = m_tick();
    if (m_lastStore == 0 || now - m_lastStore >= kStoreEveryMs) {
        StoreNow();
        return;
    }
    if (m_bStorePending || GetSafeHwnd() == 0) return;
    m_bStorePending = true;
    SetTimer(kStoreTimer, static_cast<UINT>(kStoreEveryMs - (now - m_lastStore)));
}

// The list is written only once it was read: a list never read would replace the saved rows.
void CDlgDownloadInfoView::StoreNow() {
    m_bStorePending = false;
    if (m_pBusiness == nullptr || !m_bLoaded || m_bSaved || m_bTornDown) return;
    std::vector<KvDOMAIN::DownloadInfo> live = CollectDownloadList();
    if (SameList(live, m_stored)) return;
    m_pBusiness->SetDownloadInfoList(live);
    m_pBusiness->SaveAllDownloadInfo();
    m_stored = std::move(live);
    m_lastStore = std::max<uint64_t>(1, m_tick());
}

void CDlgDownloadInfoView::OnTimer(UINT_PTR id) {
    if (id != kStoreTimer) {
        CDialog::OnTimer(id);
        return;
    }
    KillTimer(kStoreTimer);
    if (m_bStorePending) StoreNow();
}

void CDlgDownloadInfoView::StopAllDownloads() {
    for (const auto& item : m_items) {
        const bool started = item->State == kelda::kDownloading || item->State == kelda::kPaused ||
                             item->State == kelda::kResumePending;
        if (started && item->Handle >= 0 && m_pBusiness != nullptr)
            m_pBusiness->StopRecordDownload(item->Handle);
    }
    CloseAllWriters();
    m_items.clear();
    if (m_list.GetSafeHwnd() != 0) m_list.DeleteAllItems();
}

// The view goes: nothing reaches it from the business layer any more, the live rows are
// kept, every download ends with its writer, and only then do the task and the refresh
// thread stop, so that no block or status finds a thread that went.
void CDlgDownloadInfoView::Teardown() {
    if (m_bTornDown) return;
    m_bTornDown = true;
    m_bClosing.store(true);
    DownloadViewRegistry::Instance().Remove(m_registryId);
    // A list never read in this run holds nothing to keep: the table stays as it is.
    if (m_pBusiness != nullptr && m_bLoaded) {
        if (!m_bSaved) {
            std::vector<KvDOMAIN::DownloadInfo> live = CollectDownloadList();
            m_pBusiness->SetDownloadInfoList(live);
        }
        m_pBusiness->SaveAllDownloadInfo();
    }
    StopAllDownloads();
    if (m_pStatusTask != nullptr) m_pStatusTask->Stop();
    if (m_pInfoThread != nullptr) m_pInfoThread->Stop();
}
