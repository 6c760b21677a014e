// The download list's window: its controls and layout, the hand-over of recordings, the
// operation tip and the folder command.
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"

#include <algorithm>

#include "Business/IBusiness.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Ui/CommonNotify.h"
#include "Platform/Ui/Dc.h"
#include "Platform/Ui/Desktop.h"
#include "Platform/Ui/WindowHandle.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/DetachedProcess.h"
#include "Platform/Win/TickCount.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/DlgOperateTip.h"
#include "UiKit/ListSkinStyle.h"
#include "UiKit/MenuCH.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/Download/DownloadFolderSetting.h"
#include "plugins/Kelda/Download/DownloadInfoThread.h"
#include "plugins/Kelda/Download/DownloadNaming.h"
#include "plugins/Kelda/Download/DownloadStatusTask.h"
#include "plugins/Kelda/Download/DownloadViewRegistry.h"
#include "plugins/Kelda/KeldaTemplates.h"
#include "plugins/Kelda/ListViewStyle.h"

namespace {

constexpr int kDownloadRight = 4;
constexpr const char* kPathFailed = "下载路径创建失败!";

}  // namespace

CDlgDownloadInfoView::CDlgDownloadInfoView()
    : CDialog(kelda::kDownloadListTemplate), m_tick([] { return GetTickCount64(); }) {
    // Done here so that the dialog template is known by the time Create asks for it.
    kelda::RegisterKeldaTemplates();
    m_pInfoThread = std::make_unique<DownloadInfoThread>([this] { RefreshDownloadProgress(); });
}

// OnDestroy takes the same step, so it can run twice for one view: once with the window and once
// here.
CDlgDownloadInfoView::~CDlgDownloadInfoView() { Teardown(); }

BOOL CDlgDownloadInfoView::Create(CWnd* parent) {
    return CDialog::Create(kelda::kDownloadListTemplate, parent);
}

BOOL CDlgDownloadInfoView::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    // Read before CreateControls, which gives this colour to the title. Without a style the colour
    // keeps its default.
    if (SkinXml::GetInstance()->GetBaseDlgStyle(style)) m_bkColor = style.bkColor;
    // Stored before the status task starts, because the task's callback posts to this handle.
    m_hwnd.store(GetSafeHwnd());
    // The business layer gets this number as its user value instead of the view's address, so a
    // late callback holds no pointer to a view that is gone.
    m_registryId = DownloadViewRegistry::Instance().Add(this);
    m_bTornDown = false;
    m_queue.Open();
    m_pStatusTask = std::make_unique<DOWNLOADSTATUS::DownloadStatusTask>();
    // The callback only posts; the queue is then changed in WindowProc on the GUI thread, the one
    // thread that may touch it.
    m_pStatusTask->Start([this](long handle, int status) {
        ::PostMessage(m_hwnd.load(), kStatusMessage, static_cast<WPARAM>(handle),
                      static_cast<LPARAM>(status));
    });
    CreateControls();
    // A refusal is only logged: the window opens all the same.
    if (m_pBusiness != nullptr &&
        !m_pBusiness->SetProcDownloadStatusCallback(&ProcDownloadStatusCallback,
                                                    reinterpret_cast<void*>(m_registryId))) {
        m_pBusiness->WriteDebugLog(KV_LOG_DEBUG, "%s",
                                   "设置远程录像下载状态回调函数失败");
    }
    return TRUE;
}

void CDlgDownloadInfoView::CreateControls() {
    // The controls are made without a size or place; the Layout call at the end sets both.
    m_list.Create(kelda::kViewListStyle, CRect(0, 0, 0, 0), this, kListId);
    ApplySelectableListStyle(m_list);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const char* headings[] = {"设备名", "开始时间", "结束时间", "大小",
                              "速度",   "状态",     "剩余时间", "进度"};
    // The headings stand in the order of the Column enum, and the width of 60 lasts only until
    // Layout shares out the list's width.
    for (int column = 0; column < 8; ++column)
        m_list.InsertColumn(column, headings[column], LVCFMT_CENTER, 60, column);

    TextStyle text;
    // The size in points is turned into pixels below by 4/3, the ratio of 96 dots to 72 points in
    // an inch: 9 points give 12 pixels.
    SkinXml::GetInstance()->GetBaseStaticStyle(text);
    m_title.Create("下载列表", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTitleId);
    // The style gives points; the static takes pixels.
    m_title.SetTextFont(text.fontFace.c_str(), text.fontSize * 4 / 3, text.textColor.ToColorRef(),
                        0);
    m_title.SetBkColor(m_bkColor.ToColorRef());
    m_title.SetText("下载列表");

    ButtonStyle button;
    SkinXml::GetInstance()->GetBaseButtonStyle(button);
    const std::pair<CPngButton*, std::pair<UINT, const char*>> buttons[] = {
        {&m_stop, {kStopId, "停止"}},
        {&m_pause, {kPauseId, "暂停"}},
        {&m_start, {kStartId, "启动"}},
        {&m_delete, {kDeleteId, "删除"}}};
    for (const auto& b : buttons) {
        b.first->Create("", kelda::kViewButtonStyle,
                        CRect(0, 0, kelda::kViewButtonWidth, kelda::kViewButtonHeight), this,
                        b.second.first);
        b.first->LoadImageFromResource(m_hSkin, kButtonStrip);
        b.first->SetTextFont(button.fontFace.c_str(), button.fontSize,
                             button.textColor.ToColorRef());
        b.first->SetButtonText(b.second.second);
    }
    m_pTip = std::make_unique<CDlgOperateTip>();
    m_pTip->CreateTip(m_hSkin, this);
    Layout();
}

// Any id other than the first three gives the delete button.
CPngButton& CDlgDownloadInfoView::Button(UINT id) {
    switch (id) {
        case kStopId: return m_stop;
        case kPauseId: return m_pause;
        case kStartId: return m_start;
        default: return m_delete;
    }
}

void CDlgDownloadInfoView::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

void CDlgDownloadInfoView::Layout() {
    // A size message can come before CreateControls has made the list; that size is not lost, as
    // CreateControls ends with a layout of its own.
    if (m_list.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    m_title.MoveWindow(c.left + 5, c.top + 10, 50, 20);
    // The buttons stand in steps of 55 from the right edge, which puts stop, pause, start and
    // delete from left to right.
    m_delete.MoveWindow(c.right - 60, c.top + 1, kelda::kViewButtonWidth, kelda::kViewButtonHeight);
    m_start.MoveWindow(c.right - 115, c.top + 1, kelda::kViewButtonWidth, kelda::kViewButtonHeight);
    m_pause.MoveWindow(c.right - 170, c.top + 1, kelda::kViewButtonWidth, kelda::kViewButtonHeight);
    m_stop.MoveWindow(c.right - 225, c.top + 1, kelda::kViewButtonWidth, kelda::kViewButtonHeight);
    // Redrawing is off while the list moves and its eight columns change, so it is not painted at
    // each step; the Invalidate at the end then asks for one full paint.
    m_list.SetRedraw(FALSE);
    const CRect area(c.left + 5, c.top + 30, c.right - 5, c.bottom - 5);
    m_list.MoveWindow(&area);
    // A window narrower than the two margins of 5 would give a negative width.
    const int width = std::max<int>(0, area.Width());
    for (int column = 0; column < 7; ++column) m_list.SetColumnWidth(column, width / 8);
    // The last column takes what the division leaves: of 795, seven columns get 99 each, 693
    // together, and this one gets 102.
    m_list.SetColumnWidth(7, width - 7 * (width / 8));
    m_list.SetRedraw(TRUE);
    m_list.Invalidate();
}

void CDlgDownloadInfoView::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

// The folder command of the context menu arrives here just as the button clicks do.
BOOL CDlgDownloadInfoView::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kStopId: OnStop(); return TRUE;
        case kPauseId: OnPause(); return TRUE;
        case kStartId: OnStart(); return TRUE;
        case kDeleteId: OnDelete(); return TRUE;
        case kOpenFolderId: OpenFolder(); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CDlgDownloadInfoView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // Every notification of the list ends here with the result 0, though only the right click does
    // anything.
    if (header != nullptr && header->idFrom == kListId) {
        if (header->code == NM_RCLICK) OnContextMenu();
        if (result != nullptr) *result = 0;
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

LRESULT CDlgDownloadInfoView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kStatusMessage) {
        const long handle = static_cast<long>(wParam);
        const int status = static_cast<int>(lParam);
        // These two statuses end a download and go to the queue's end step with the status, which
        // tells them apart; all others only update a running one.
        if (status == 107 || status == 108) {
            m_queue.OnEnd(handle, status);
        } else {
            m_queue.OnStatus(handle, status);
        }
        // Counts messages, whether or not a row still has the handle.
        ++m_nStatusesHandled;
        return 0;
    }
    if (message == kWriteFailedMessage) {
        // Names the writer and not the download, since a writer exists before its download's
        // handle is known.
        m_queue.OnWriteFailed(static_cast<intptr_t>(wParam));
        ++m_nWriteFailures;
        return 0;
    }
    if (message == kProgressMessage) {
        // The message carries no figures itself; they wait in m_samples.
        OnProgress();
        ++m_nPassesShown;
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CDlgDownloadInfoView::OnDestroy() {
    CDialog::OnDestroy();
    Teardown();
    if (m_pTip != nullptr) m_pTip->DestroyWindow();
    // From here on ShowTip finds no tip and does nothing.
    m_pTip.reset();
}

void CDlgDownloadInfoView::ShowTip(const char* text) {
    // There is no tip before OnInitDialog or after OnDestroy, and its window can be gone before
    // the object is.
    if (m_pTip != nullptr && m_pTip->GetSafeHwnd() != 0) m_pTip->ShowTip(text);
}

void CDlgDownloadInfoView::ShowNoSelection() {
    CDlgMessage box(m_hSkin, this);
    box.SetTitle("提示");
    box.SetMessageText("请选择下载项!");
    box.SetMessageType(CDlgMessage::kNotice);
    box.SetButtonTexts("确定", "取消");
    box.DoModal();
}

void CDlgDownloadInfoView::AddRecordDownload(const char* folder, KvDOMAIN::RecordInfo record) {
    // Without a window, a business or a known camera the recording is dropped without a tip; a bad
    // folder or a missing right is told to the user. Nothing reaches the queue until all these
    // checks have passed.
    if (GetSafeHwnd() == 0 || m_pBusiness == nullptr) return;
    KvDOMAIN::Camera camera;
    if (!m_pBusiness->GetCamera(record.DeviceID, camera)) return;
    // Only a null folder means the configured one; an empty text goes on to PrepareFolder as it
    // is.
    const std::string folderText =
        folder != nullptr ? std::string(folder) : kelda::DownloadFolderSetting(m_pBusiness);
    // PrepareFolder fills this first, and only if it succeeds does the right side of the ||
    // measure the full file name under it.
    std::string usable;
    // The file's whole name must fit as well: it is never cut.
    if (!kelda::PrepareFolder(folderText, &usable) ||
        kelda::DownloadFileName(usable, camera.Name, record.StartTime, record.EndTime).size() >
            kelda::kMaxPathBytes) {
        ShowTip(kPathFailed);
        return;
    }
    const long right = m_pBusiness->JudgePrivilege(record.DeviceID, kDownloadRight);
    // Just these two answers stop the download; any other value lets it go on.
    if (right == -1200 || right == -1201) {
        ShowTip(right == -1200 ? "权限未知，无法下载！" : "权限不足，无法下载！");
        return;
    }
    const std::string startText = FormatDateTimeText(record.StartTime);
    const std::string endText = FormatDateTimeText(record.EndTime);
    const std::string desc =
        "添加录像下载，录像文件<" + record.Name + ">从<" + startText + ">到<" + endText + ">";

    auto item = std::make_unique<DownloadItem>();
    std::snprintf(item->CameraId, sizeof item->CameraId, "%s", record.DeviceID);
    // The item carries its times as UTC seconds, while the texts above serve only the description.
    item->StartTime = static_cast<int>(HlvTimeToUtc(record.StartTime));
    item->EndTime = static_cast<int>(HlvTimeToUtc(record.EndTime));
    item->Target = record.SearchTarget;
    item->Size = record.Size;
    item->Path = usable;
    // The queue owns the item from here on, and item is null afterwards.
    m_queue.Add(std::move(item), camera.Name, desc);
}

void CDlgDownloadInfoView::OnContextMenu() {
    const std::vector<int> rows = m_list.SelectedRows();
    // The menu is for a row, so a click with nothing selected shows none.
    if (rows.empty() || Item(rows.front()) == nullptr) return;
    CMenuCH menu;
    menu.CreatePopupMenu();
    menu.SetItemHeight(20);
    menu.SetItemWidth(150);
    menu.SetDrawStyle(3);
    menu.SetBitmapModule(m_hSkin);
    menu.AppendMenu(MF_OWNERDRAW, kOpenFolderId, "打开目录");
    POINT cursor{};
    GetCursorPos(&cursor);
    // The choice comes back to this window as a command, and OpenFolder then looks up the
    // selection again instead of being handed a row.
    menu.TrackPopupMenu(0, cursor.x, cursor.y, this);
}

// The desktop's opener shows the folder; the path is one argument, never a command line.
void CDlgDownloadInfoView::OpenFolder() {
    const std::vector<int> rows = m_list.SelectedRows();
    // With several rows selected the first one decides the folder.
    const DownloadItem* item = rows.empty() ? nullptr : Item(rows.front());
    if (item == nullptr) return;
    std::string utf8;
    // The path is held in the ANSI code page while the opener needs UTF-8; if it cannot be
    // converted, nothing is started.
    if (!kvwin::AnsiToUtf8(kelda::FolderOfPath(item->Path), utf8)) return;
    kvwin::SpawnDetached({"xdg-open", utf8});
}
