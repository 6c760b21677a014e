// The download list's buttons and the statuses the task brings, handed to the queue; and
// what the queue asks of the window: the downloads with their writers, and the row texts.
#include "Business/IBusiness.h"
#include "Common/Technic/TimeText.h"
#include "UiKit/DlgMessage.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/Download/DownloadStatusTask.h"
#include "plugins/Kelda/Download/DownloadTexts.h"
#include "plugins/Kelda/Download/DownloadViewRegistry.h"
#include "plugins/Kelda/Results/RecordRowTexts.h"

namespace {

// The camera identifier is cut to the field if it is too long and is still terminated, because
// snprintf is given the field's size. The item's UTC seconds become calendar times here, and
// Target goes back as the search delivered it.
HLV_DATA_TYPE::RECORD_INFO RequestOf(const DownloadItem& item) {
    HLV_DATA_TYPE::RECORD_INFO info;
    std::snprintf(info.DeviceID, sizeof info.DeviceID, "%s", item.CameraId);
    info.Target = item.Target;
    info.StartTime = UtcToHlvTime(item.StartTime);
    info.EndTime = UtcToHlvTime(item.EndTime);
    return info;
}

}  // namespace

void CDlgDownloadInfoView::SetText(int row, int column, const std::string& text) {
    m_list.SetItemText(row, column, text.c_str());
}

void CDlgDownloadInfoView::ShowStatus(int row, const std::string& text) {
    SetText(row, kStatus, text);
}

void CDlgDownloadInfoView::ShowProgress(int row, const std::string& text) {
    SetText(row, kProgress, text);
}

// The cell is written only when the text differs, so a start with an unchanged name causes no
// update. A restored row that was listed under its camera identifier gets its real name this way
// once the camera is known.
void CDlgDownloadInfoView::ShowCameraName(int row, const std::string& cameraName) {
    if (m_list.GetItemText(row, kName) != cameraName) SetText(row, kName, cameraName);
}

// The queue passes true for a manual stop only. A paused, failed or ended row keeps its progress,
// since that figure still describes the file.
void CDlgDownloadInfoView::ClearFigures(int row, bool progressToo) {
    SetText(row, kSpeed, "");
    SetText(row, kRemaining, "");
    if (progressToo) SetText(row, kProgress, "");
}

// Inserting at the item count puts the row last, where the queue also appends its item. The row
// index therefore names the same download on both sides.
void CDlgDownloadInfoView::AppendRow(const DownloadItem& item, const std::string& cameraName) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), cameraName.c_str());
    m_list.SetItemText(row, kStart, kelda::FormatUtcText(item.StartTime).c_str());
    m_list.SetItemText(row, kEnd, kelda::FormatUtcText(item.EndTime).c_str());
    m_list.SetItemText(row, kSize, kelda::RecordSizeText(item.Size).c_str());
}

void CDlgDownloadInfoView::RemoveRow(int row) { m_list.DeleteItem(row); }

// The queue may clear its rows when the list has no window any more, and then there is nothing to
// delete.
void CDlgDownloadInfoView::RemoveAllRows() {
    if (m_list.GetSafeHwnd() != 0) m_list.DeleteAllItems();
}

// Returns false without a window. The queue then leaves no store marked as pending, and its next
// change asks again.
bool CDlgDownloadInfoView::StoreLater(uint64_t ms) {
    if (GetSafeHwnd() == 0) return false;
    SetTimer(kStoreTimer, static_cast<UINT>(ms));
    return true;
}

// The writer and its file come first: the first blocks may arrive before the handle does.
long CDlgDownloadInfoView::StartDownload(DownloadItem& item, int64_t position) {
    // Must be asked before AddWriter, which makes a missing file. Afterwards a file made just now
    // and one being continued would look alike.
    const bool existed = kelda::KindOfPath(item.Path) != kelda::PathKind::kMissing;
    if (!AddWriter(item, position)) return -1;
    HLV_DATA_TYPE::RECORD_INFO request = RequestOf(item);
    // The writer's number travels as the callback's user value, so a block can be matched to its
    // file while the handle is still unknown.
    const long handle = m_pBusiness->StartRecordDownload(
        &request, position, reinterpret_cast<void*>(&DownloadProgressCallback),
        reinterpret_cast<void*>(item.Writer));
    if (handle < 0) {
        CloseFile(item);
        // A file that was there before holds the earlier part of a continued recording, so it
        // stays after a refused start.
        if (!existed) kelda::RemoveRegularFile(item.Path);  // the empty file it made
        return handle;
    }
    SetWriterHandle(item.Writer, handle);
    return handle;
}

void CDlgDownloadInfoView::OnStop() {
    const std::vector<int> rows = m_list.SelectedRows();
    if (rows.empty()) {
        ShowNoSelection();
        return;
    }
    m_queue.Stop(rows);
}

void CDlgDownloadInfoView::OnPause() {
    const std::vector<int> rows = m_list.SelectedRows();
    if (rows.empty()) {
        ShowNoSelection();
        return;
    }
    m_queue.Pause(rows);
}

void CDlgDownloadInfoView::OnStart() {
    const std::vector<int> rows = m_list.SelectedRows();
    if (rows.empty()) {
        ShowNoSelection();
        return;
    }
    m_queue.Start(rows);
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
    m_list.SetRedraw(FALSE);
    // A ticked box (result 1) removes the files as well. Redrawing is off around the call because
    // the queue removes the rows one at a time, and Invalidate then paints the result once.
    m_queue.Delete(rows, box.GetCheckResult() == 1);
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

long CDlgDownloadInfoView::ProcDownloadStatusCallback(long handle, int status, void* user) {
    if (user == nullptr) return 0;
    // The user value is only a key for the registry, which supplies the view. The status goes to
    // the view's task instead of the queue, because rows may be touched on the GUI thread only.
    DownloadViewRegistry::Instance().With(user, [&](CDlgDownloadInfoView& view) {
        if (view.m_pStatusTask != nullptr) view.m_pStatusTask->Put(handle, status);
    });
    return 0;
}
