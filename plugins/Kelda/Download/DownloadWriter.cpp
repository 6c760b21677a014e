// The download list's data path: blocks into the writers, the refresh pass over them, and the
// queue's keeping of the list across closing the window and ending the client.
#include "Platform/Ui/WindowHandle.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Download/DownloadInfoThread.h"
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

bool CDlgDownloadInfoView::FinishFile(const DownloadItem& item) {
    std::lock_guard<std::mutex> guard(m_fileLock);
    auto found = m_files.find(item.Writer);
    return found != m_files.end() && found->second.file->Finish();
}

void CDlgDownloadInfoView::CloseFile(DownloadItem& item) {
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

void CDlgDownloadInfoView::CloseAllFiles() {
    std::map<intptr_t, Writer> closing;
    {
        std::lock_guard<std::mutex> guard(m_fileLock);
        closing.swap(m_files);
    }
    for (const auto& entry : closing) DownloadViewRegistry::Instance().Remove(entry.first);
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
        const int row = m_queue.RowOfWriter(sample.writer);
        if (row < 0 || m_queue.Item(row)->State != kelda::kDownloading) continue;
        SetText(row, kSpeed, kelda::FormatDownloadSpeed(sample.speed));
        SetText(row, kRemaining, kelda::FormatRemainingTime(sample.remaining));
        if (sample.remaining != 0)
            SetText(row, kProgress, kelda::FormatRunningProgress(sample.progress));
    }
}

// ---- the list across closing the window and ending the client ----

void CDlgDownloadInfoView::LoadDownloadList() { m_queue.Load(GetSafeHwnd() != 0); }

void CDlgDownloadInfoView::SaveDownloadList() {
    if (m_pBusiness != nullptr && GetSafeHwnd() != 0) KillTimer(kStoreTimer);
    m_queue.Save();
}

void CDlgDownloadInfoView::OnTimer(UINT_PTR id) {
    if (id != kStoreTimer) {
        CDialog::OnTimer(id);
        return;
    }
    KillTimer(kStoreTimer);
    m_queue.StoreDue();
}

// The view goes: nothing reaches it from the business layer any more, the live rows are
// kept, every download ends with its writer, and only then do the task and the refresh
// thread stop, so that no block or status finds a thread that went.
void CDlgDownloadInfoView::Teardown() {
    if (m_bTornDown) return;
    m_bTornDown = true;
    m_bClosing.store(true);
    DownloadViewRegistry::Instance().Remove(m_registryId);
    m_queue.Close();
    if (m_pStatusTask != nullptr) m_pStatusTask->Stop();
    if (m_pInfoThread != nullptr) m_pInfoThread->Stop();
}
