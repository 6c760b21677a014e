// The download list's downloads: the one slot, the scheduler that starts waiting rows, the
// stop, pause, start and delete buttons, and the statuses the task brings.
#include "Business/IBusiness.h"
#include "Common/Technic/TimeText.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Download/DownloadFolderSetting.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/Download/DownloadStatusTask.h"
#include "plugins/Kelda/Download/DownloadTexts.h"
#include "plugins/Kelda/Download/DownloadViewRegistry.h"

namespace {

constexpr int kPauseCommand = 2;
constexpr int kResumeCommand = 3;
constexpr int kStopLog = 32;

HLV_DATA_TYPE::RECORD_INFO RequestOf(const DownloadItem& item) {
    HLV_DATA_TYPE::RECORD_INFO info;
    std::snprintf(info.DeviceID, sizeof info.DeviceID, "%s", item.CameraId);
    info.Target = item.Target;
    info.StartTime = UtcToHlvTime(item.StartTime);
    info.EndTime = UtcToHlvTime(item.EndTime);
    return info;
}

std::string ErrorText(int status) {
    if (status == -1321) return "摄像机被移除!";
    if (status == -1320 || status == -1201) return "无下载权限!";
    return "\n下载失败[错误码 " + std::to_string(status) + "]";
}

}  // namespace

bool CDlgDownloadInfoView::TakeSlot() {
    if (m_nRunning >= 1) return false;
    m_nRunning = 1;
    return true;
}

void CDlgDownloadInfoView::FreeSlot() {
    if (m_nRunning > 0) --m_nRunning;
}

void CDlgDownloadInfoView::SetText(int row, int column, const std::string& text) {
    m_list.SetItemText(row, column, text.c_str());
}

void CDlgDownloadInfoView::ClearFigures(int row, bool progressToo) {
    SetText(row, kSpeed, "");
    SetText(row, kRemaining, "");
    if (progressToo) SetText(row, kProgress, "");
}

// A row that continues its own file goes on from the file's length; any other row gets a
// fresh name in its folder, never one that a file already holds.
bool CDlgDownloadInfoView::NameFileOfRow(DownloadItem& item, const std::string& cameraName,
                                         int64_t* position) {
    *position = 0;
    const kelda::PathKind kind = kelda::KindOfPath(item.Path);
    // A waiting row always names its folder; a continued one names its file.
    const bool continuing = item.Restored && item.State != kelda::kWaiting;
    if (continuing && kind == kelda::PathKind::kFile) return kelda::FileLength(item.Path, position);
    // Its file went meanwhile: the recording comes again from its start, in its folder.
    if (continuing && kind == kelda::PathKind::kMissing && kelda::IsDownloadFileName(item.Path)) {
        std::string folder;
        return kelda::PrepareFolder(kelda::FolderOfPath(item.Path), &folder);
    }
    std::string folderText = item.Path;
    if (folderText.empty()) folderText = kelda::DownloadFolderSetting(m_pBusiness);
    std::string folder, name;
    if (!kelda::PrepareFolder(folderText, &folder)) return false;
    const std::string wanted = kelda::DownloadFileName(
        folder, cameraName, UtcToHlvTime(item.StartTime), UtcToHlvTime(item.EndTime));
    if (!kelda::FirstFreeFileName(wanted, &name)) return false;
    item.Path = name;
    return true;
}

// The writer and its file come first: the first blocks may arrive before the handle does.
long CDlgDownloadInfoView::StartRowDownload(DownloadItem& item, int64_t position) {
    item.Handle = -1;
    const bool existed = kelda::KindOfPath(item.Path) != kelda::PathKind::kMissing;
    if (!AddWriter(item, position)) return -1;
    HLV_DATA_TYPE::RECORD_INFO request = RequestOf(item);
    const long handle = m_pBusiness->StartRecordDownload(
        &request, position, reinterpret_cast<void*>(&DownloadProgressCallback),
        reinterpret_cast<void*>(item.Writer));
    if (handle < 0) {
        CloseDownloadFile(item);
        if (!existed) kelda::RemoveRegularFile(item.Path);  // the empty file it made
        return handle;
    }
    SetWriterHandle(item.Writer, handle);
    item.Handle = handle;
    item.State = kelda::kDownloading;
    return handle;
}

void CDlgDownloadInfoView::StartWaitingDownloads() {
    if (m_pBusiness == nullptr) return;
    for (int row = 0; row < static_cast<int>(m_items.size()); ++row) {
        DownloadItem& item = *m_items[static_cast<size_t>(row)];
        if (item.State != kelda::kWaiting && item.State != kelda::kResumePending) continue;
        if (!TakeSlot()) return;
        if (item.State == kelda::kResumePending) {
            ResumeDownload(item, row);
            continue;
        }
        KvDOMAIN::Camera camera;
        int64_t position = 0;
        if (!m_pBusiness->GetCamera(item.CameraId, camera) ||
            !NameFileOfRow(item, camera.Name, &position)) {
            FreeSlot();  // it waits on; the next row may start
            continue;
        }
        ShowCameraName(row, camera.Name);
        if (StartRowDownload(item, position) < 0) {
            FreeSlot();
            SetText(row, kStatus, "下载失败");
            item.State = kelda::kFailed;
        }
    }
}

int CDlgDownloadInfoView::ResumeDownload(DownloadItem& item, int row) {
    KvDOMAIN::Camera camera;
    if (!m_pBusiness->GetCamera(item.CameraId, camera)) {
        FreeSlot();
        return -1;
    }
    ShowCameraName(row, camera.Name);
    if (item.Handle < 0) {
        int64_t position = 0;
        if (!NameFileOfRow(item, camera.Name, &position) || StartRowDownload(item, position) < 0) {
            FreeSlot();
            SetText(row, kStatus, "下载失败");
            item.State = kelda::kFailed;
            return -1;
        }
        return 1;
    }
    HLV_DATA_TYPE::MediaControl resume{kResumeCommand, 0.0f};
    if (m_pBusiness->RecordDownloadCtrl(item.Handle, resume) < 0) {
        FreeSlot();
        return 0;
    }
    SetText(row, kStatus, "正在下载");
    item.State = kelda::kDownloading;
    return 0;
}

void CDlgDownloadInfoView::OnStop() {
    const std::vector<int> rows = m_list.SelectedRows();
    if (rows.empty()) {
        ShowNoSelection();
        return;
    }
    if (m_pBusiness == nullptr) return;
    for (int row : rows) {
        DownloadItem& item = *m_items[static_cast<size_t>(row)];
        if (!kelda::IsLiveState(item.State)) continue;
        const long result = m_pBusiness->StopRecordDownload(item.Handle);
        if (result == 0 || item.Handle < 0) {
            CloseDownloadFile(item);
            if (item.State == kelda::kDownloading) FreeSlot();
            item.State = kelda::kStopped;
            SetText(row, kStatus, "手动停止");
            ClearFigures(row, true);
        }
        WriteLog(kStopLog,
                 "停止下载:录像文件<>从<" + kelda::FormatUtcText(item.StartTime) + ">到<" +
                     kelda::FormatUtcText(item.EndTime) + ">",
                 "手动停止");
    }
    StartWaitingDownloads();
    StoreList();
}

void CDlgDownloadInfoView::OnPause() {
    const std::vector<int> rows = m_list.SelectedRows();
    if (rows.empty()) {
        ShowNoSelection();
        return;
    }
    if (m_pBusiness == nullptr) return;
    for (int row : rows) {
        DownloadItem& item = *m_items[static_cast<size_t>(row)];
        if (item.State != kelda::kWaiting && item.State != kelda::kDownloading &&
            item.State != kelda::kResumePending)
            continue;
        // A row that never started has nothing to pause at the platform.
        HLV_DATA_TYPE::MediaControl pause{kPauseCommand, 0.0f};
        if (item.Handle >= 0 && m_pBusiness->RecordDownloadCtrl(item.Handle, pause) < 0) continue;
        if (item.State == kelda::kDownloading) FreeSlot();
        item.State = kelda::kPaused;
        SetText(row, kStatus, "暂停下载");
        ClearFigures(row, false);
    }
    StartWaitingDownloads();
    StoreList();
}

void CDlgDownloadInfoView::OnStart() {
    const std::vector<int> rows = m_list.SelectedRows();
    if (rows.empty()) {
        ShowNoSelection();
        return;
    }
    if (m_pBusiness == nullptr) return;
    for (int row : rows) {
        DownloadItem& item = *m_items[static_cast<size_t>(row)];
        if (item.State != kelda::kPaused) continue;
        if (!TakeSlot()) {
            item.State = kelda::kResumePending;
            SetText(row, kStatus, "恢复下载中");
            continue;
        }
        ResumeDownload(item, row);
    }
    StoreList();
}

void CDlgDownloadInfoView::OnDelete() {
    const std::vector<int> rows = m_list.SelectedRows();
    if (rows.empty()) {
        ShowNoSelection();
        return;
    }
    CDlgMessage box(m_hSkin, this);
    box.SetMessageType(CDlgMessage::kQuestion);
    box.SetMessageText("你确定要删除选择的下载吗?");
    box.SetButtonTexts("确定", "取消");
    box.SetShowCheckBox(1);
    if (box.DoModal() != IDOK) return;
    const bool removeFiles = box.GetCheckResult() == 1;
    m_list.SetRedraw(FALSE);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        DownloadItem& item = *m_items[static_cast<size_t>(*row)];
        if (item.State == kelda::kDownloading || item.State == kelda::kPaused ||
            item.State == kelda::kResumePending) {
            if (m_pBusiness != nullptr) m_pBusiness->StopRecordDownload(item.Handle);
        }
        CloseDownloadFile(item);
        // Only a download's file of this row goes: a row that never started names its
        // folder, and a refused saved row another file.
        if (removeFiles && kelda::IsDownloadFileName(item.Path))
            kelda::RemoveRegularFile(item.Path);
        if (item.State == kelda::kDownloading) FreeSlot();
        m_items.erase(m_items.begin() + *row);
        m_list.DeleteItem(*row);
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
    StartWaitingDownloads();
    StoreList();
}

int CDlgDownloadInfoView::RowOfHandle(long handle, bool pausedToo) const {
    if (handle < 0) return -1;
    for (int row = 0; row < static_cast<int>(m_items.size()); ++row) {
        const DownloadItem& item = *m_items[static_cast<size_t>(row)];
        if (item.Handle != handle) continue;
        // A row that ended keeps its handle: what comes late for it changes nothing.
        if (item.State == kelda::kDownloading || item.State == kelda::kResumePending ||
            (pausedToo && item.State == kelda::kPaused))
            return row;
    }
    return -1;
}

int CDlgDownloadInfoView::RowOfWriter(intptr_t writer) const {
    if (writer == 0) return -1;
    for (int row = 0; row < static_cast<int>(m_items.size()); ++row)
        if (m_items[static_cast<size_t>(row)]->Writer == writer) return row;
    return -1;
}

void CDlgDownloadInfoView::OnDownloadStatus(long handle, int status) {
    const int row = RowOfHandle(handle, false);
    if (row < 0 || m_pBusiness == nullptr) return;
    if (status == 100) {
        SetText(row, kStatus, "正在连接...");
        return;
    }
    if (status == 0) {
        SetText(row, kStatus, "正在下载");
        return;
    }
    DownloadItem& item = *m_items[static_cast<size_t>(row)];
    SetText(row, kStatus, ErrorText(status));
    m_pBusiness->StopRecordDownload(handle);
    // Only the row that holds the slot frees it.
    if (item.State == kelda::kDownloading) FreeSlot();
    item.State = kelda::kFailed;
    CloseDownloadFile(item);
    ClearFigures(row, false);
    StartWaitingDownloads();
    StoreList();
}

void CDlgDownloadInfoView::OnDownloadEnd(long handle, int status) {
    const int row = RowOfHandle(handle, true);
    if (row >= 0 && m_pBusiness != nullptr && status == 107 &&
        !FinishWriter(m_items[static_cast<size_t>(row)]->Writer)) {
        // The platform sent it all, but the file does not hold it: no "100%" for that.
        FailRowWriting(row);
        return;
    }
    if (row >= 0 && m_pBusiness != nullptr) {
        DownloadItem& item = *m_items[static_cast<size_t>(row)];
        m_pBusiness->StopRecordDownload(handle);
        if (status == 107) {
            SetText(row, kStatus, "下载完成");
            SetText(row, kProgress, "100%");
        } else {
            SetText(row, kStatus, "异常终止");
        }
        ClearFigures(row, false);
        CloseDownloadFile(item);
        if (item.State == kelda::kDownloading) FreeSlot();
        item.State = status == 107 ? kelda::kFinished : kelda::kAborted;
    }
    StartWaitingDownloads();
    StoreList();
}

void CDlgDownloadInfoView::OnWriteFailed(intptr_t writer) {
    const int row = RowOfWriter(writer);
    if (row >= 0) FailRowWriting(row);
}

void CDlgDownloadInfoView::FailRowWriting(int row) {
    DownloadItem& item = *m_items[static_cast<size_t>(row)];
    if (item.Handle >= 0 && m_pBusiness != nullptr) m_pBusiness->StopRecordDownload(item.Handle);
    CloseDownloadFile(item);
    if (item.State == kelda::kDownloading) FreeSlot();
    // Kept as a paused row that continues its own file: "启动" goes on from what the file
    // holds, and the row is saved with the list.
    item.State = kelda::kPaused;
    item.Handle = -1;
    item.Restored = true;
    SetText(row, kStatus, "下载失败");
    ClearFigures(row, false);
    StartWaitingDownloads();
    StoreList();
}

long CDlgDownloadInfoView::ProcDownloadStatusCallback(long handle, int status, void* user) {
    if (user == nullptr) return 0;
    DownloadViewRegistry::Instance().With(user, [&](CDlgDownloadInfoView& view) {
        if (view.m_pStatusTask != nullptr) view.m_pStatusTask->Put(handle, status);
    });
    return 0;
}
