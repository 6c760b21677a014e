// The download list's data path: blocks into the writers, the refresh pass over them, and the
// list's persistence across closing the window and ending the client.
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

void CDlgDownloadInfoView::AddWriter(long handle, const DownloadItem& item, int64_t bytesInFile) {
    const int64_t sizeBytes = static_cast<int64_t>(item.Size) * 1024;
    auto writer = std::make_unique<DownloadFile>(item.Path, bytesInFile, sizeBytes, m_tick());
    std::lock_guard<std::mutex> guard(m_fileLock);
    m_files[handle] = std::move(writer);
}

void CDlgDownloadInfoView::CloseDownloadFile(long handle) {
    std::unique_ptr<DownloadFile> closing;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        auto found = m_files.find(handle);
        if (found == m_files.end()) return;
        closing = std::move(found->second);
        m_files.erase(found);
    }
}

bool CDlgDownloadInfoView::HasWriter(long handle) const {
    std::lock_guard<std::mutex> guard(m_fileLock);
    return m_files.count(handle) != 0;
}

bool CDlgDownloadInfoView::RefreshThreadRunning() const {
    return m_pInfoThread != nullptr && m_pInfoThread->IsRunning();
}

void CDlgDownloadInfoView::DownloadProgressCallback(long handle, int, char, const char* data,
                                                    int length, void* user) {
    if (user == nullptr || data == nullptr || handle < 0 || length <= 0) return;
    DownloadViewRegistry::Instance().With(user, [&](CDlgDownloadInfoView& view) {
        view.WriteDownloadData(handle, data, length);
    });
}

void CDlgDownloadInfoView::WriteDownloadData(long handle, const char* data, int length) {
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        auto found = m_files.find(handle);
        // Stopped or ended meanwhile, or the file cannot be written: the block is dropped.
        if (found == m_files.end() || !found->second->Write(data, length, m_tick())) return;
    }
    if (!m_bClosing.load()) m_pInfoThread->Start();
}

void CDlgDownloadInfoView::RefreshDownloadProgress() {
    if (m_bClosing.load()) return;
    std::vector<DownloadSample> samples;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        for (auto& entry : m_files) samples.push_back(entry.second->Sample(entry.first));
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
        const int row = RowOfHandle(sample.handle, false);
        if (row < 0 || m_items[static_cast<size_t>(row)]->State != kelda::kDownloading) continue;
        SetText(row, kSpeed, kelda::FormatDownloadSpeed(sample.speed));
        SetText(row, kRemaining, kelda::FormatRemainingTime(sample.remaining));
        if (sample.remaining != 0)
            SetText(row, kProgress, kelda::FormatRunningProgress(sample.progress));
    }
}

// ---- persistence ----

void CDlgDownloadInfoView::LoadDownloadList() {
    m_bSaved = false;
    m_nRunning = 0;
    if (!m_bLoaded) {
        m_bLoaded = true;
        if (m_pBusiness == nullptr || m_pBusiness->GetAllDownloadInfo() != 0) return;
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
        KvDOMAIN::Camera camera;
        if (!m_pBusiness->GetCamera(item->CameraId, camera)) continue;
        const int row = AppendRow(std::move(item), camera.Name);
        DownloadItem& restored = *m_items[static_cast<size_t>(row)];
        if (restored.State == kelda::kWaiting) {
            SetText(row, kStatus, "等待下载");
            continue;
        }
        const kelda::PathKind kind = kelda::KindOfPath(restored.Path);
        if (kind != kelda::PathKind::kFile && kind != kelda::PathKind::kFolder) {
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
        } else if (restored.State == kelda::kResumePending || !TakeSlot()) {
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
}

void CDlgDownloadInfoView::SaveDownloadList() {
    m_bSaved = true;
    if (m_pBusiness == nullptr) return;
    std::vector<KvDOMAIN::DownloadInfo> live = CollectDownloadList();
    m_pBusiness->SetDownloadInfoList(live);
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

void CDlgDownloadInfoView::StopAllDownloads() {
    for (const auto& item : m_items) {
        const bool started = item->State == kelda::kDownloading || item->State == kelda::kPaused ||
                             item->State == kelda::kResumePending;
        if (started && item->Handle >= 0 && m_pBusiness != nullptr)
            m_pBusiness->StopRecordDownload(item->Handle);
    }
    m_items.clear();
    if (m_list.GetSafeHwnd() != 0) m_list.DeleteAllItems();
    std::map<long, std::unique_ptr<DownloadFile>> closing;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        closing.swap(m_files);
    }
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
