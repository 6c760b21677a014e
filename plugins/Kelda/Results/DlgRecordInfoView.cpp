/*
 * Shows found records in a six-column list and hands the selected ones to the download panel or to
 * the host for playback. The list holds only texts, so each row's record sits at the same index in
 * a parallel vector, which AddRecords and ClearRecords change together with the list. Download,
 * save-as and play first copy the selected records out of that vector and then work on the copy.
 * The controls are made once when the dialog is initialised; Layout places them then and again on
 * each resize.
 */
#include "plugins/Kelda/Results/DlgRecordInfoView.h"

#include <algorithm>

#include "Business/IBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/ListSkinStyle.h"
#include "UiKit/SkinXml.h"
#include "plugins/Kelda/Download/DlgDownloadInfoView.h"
#include "plugins/Kelda/KeldaTemplates.h"
#include "plugins/Kelda/ListViewStyle.h"
#include "plugins/Kelda/ModulePointers.h"
#include "plugins/Kelda/Results/DlgRecordSaveAs.h"
#include "plugins/Kelda/Results/RecordRowTexts.h"

namespace {

constexpr int kColumns = 6;

}  // namespace

// The templates are registered here so that they exist by the time Create names one.
CDlgRecordInfoView::CDlgRecordInfoView() : CDialog(kelda::kRecordInfoViewTemplate) {
    kelda::RegisterKeldaTemplates();
}

CDlgRecordInfoView::~CDlgRecordInfoView() = default;

BOOL CDlgRecordInfoView::Create(CWnd* parent) {
    return CDialog::Create(kelda::kRecordInfoViewTemplate, parent);
}

BOOL CDlgRecordInfoView::OnInitDialog() {
    CDialog::OnInitDialog();
    WindowStyle style;
    // The colour is read before CreateControls, which passes it on to the title; without a base
    // style m_bkColor keeps its default.
    if (SkinXml::GetInstance()->GetBaseDlgStyle(style)) m_bkColor = style.bkColor;
    CreateControls();
    Layout();
    return TRUE;
}

void CDlgRecordInfoView::CreateControls() {
    // Controls start with empty or unplaced rectangles; Layout, called right after this, gives
    // them their positions.
    m_list.Create(kelda::kViewListStyle, CRect(0, 0, 0, 0), this, kListId);
    ApplySelectableListStyle(m_list);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);

    TextStyle text;
    SkinXml::GetInstance()->GetBaseStaticStyle(text);
    // At 96 dots per inch a point is 4/3 of a pixel, so a style size of 9 becomes 12.
    m_title.Create("搜索结果", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kTitleId);
    // The style gives points; the static takes pixels.
    m_title.SetTextFont(text.fontFace.c_str(), text.fontSize * 4 / 3, text.textColor.ToColorRef(),
                        0);
    m_title.SetBkColor(m_bkColor.ToColorRef());
    m_title.SetText("搜索结果");

    ButtonStyle button;
    SkinXml::GetInstance()->GetBaseButtonStyle(button);
    const std::pair<UINT, const char*> buttons[] = {{kDownloadId, "下载"}, {kSaveAsId, "另存为"},
                                                    {kPlayId, "播放"},     {kBackupId, "备份"},
                                                    {kClearId, "清除"}};
    // Button() maps each id to its member, so one loop sets up all five; an id added to the table
    // needs its own case there, or it would set up the clear button a second time.
    for (const auto& b : buttons) {
        CPngButton& png = Button(b.first);
        png.Create("", kelda::kViewButtonStyle,
                   CRect(0, 0, kelda::kViewButtonWidth, kelda::kViewButtonHeight), this, b.first);
        png.LoadImageFromResource(m_hSkin, kButtonImage);
        png.SetTextFont(button.fontFace.c_str(), button.fontSize, button.textColor.ToColorRef());
        png.SetButtonText(b.second);
    }
    // Backup is created like the others but stays hidden, and Layout gives it no place.
    m_backup.ShowWindow(SW_HIDE);

    const char* headings[kColumns] = {"设备名",   "开始时间", "结束时间",
                                      "文件大小", "录像类型", "文件位置"};
    for (int column = 0; column < kColumns; ++column)
        m_list.InsertColumn(column, headings[column], LVCFMT_CENTER, 60, column);
}

CPngButton& CDlgRecordInfoView::Button(UINT id) {
    switch (id) {
        case kDownloadId: return m_download;
        case kSaveAsId: return m_saveAs;
        case kPlayId: return m_play;
        case kBackupId: return m_backup;
        default: return m_clear;
    }
}

void CDlgRecordInfoView::OnSize(UINT type, int cx, int cy) {
    CDialog::OnSize(type, cx, cy);
    Layout();
}

// A resize can arrive before OnInitDialog has made the controls; the list is the first one made,
// so its missing window means there is nothing to place yet.
void CDlgRecordInfoView::Layout() {
    if (m_list.GetSafeHwnd() == 0) return;
    CRect c;
    GetClientRect(&c);
    m_title.MoveWindow(c.left + 5, c.top + 10, 50, 20);
    m_clear.MoveWindow(c.right - 60, c.top + 1, kelda::kViewButtonWidth, kelda::kViewButtonHeight);
    m_play.MoveWindow(c.right - 115, c.top + 1, kelda::kViewButtonWidth, kelda::kViewButtonHeight);
    m_saveAs.MoveWindow(c.right - 170, c.top + 1, kelda::kViewButtonWidth,
                        kelda::kViewButtonHeight);
    m_download.MoveWindow(c.right - 225, c.top + 1, kelda::kViewButtonWidth,
                          kelda::kViewButtonHeight);
    // Redraw is off while the list and its columns change size, so the steps between are not
    // painted; the Invalidate at the end then paints the result once.
    m_list.SetRedraw(FALSE);
    const CRect area(c.left + 5, c.top + 30, c.right - 5, c.bottom - 5);
    m_list.MoveWindow(&area);
    const int width = std::max<int>(0, area.Width());
    for (int column = 0; column < kColumns - 1; ++column)
        m_list.SetColumnWidth(column, width / kColumns);
    // The last column takes what the integer division leaves over: a width of 500 gives five
    // columns of 83 and a last one of 85, so the columns fill the list exactly.
    m_list.SetColumnWidth(kColumns - 1, width - (kColumns - 1) * (width / kColumns));
    m_list.SetRedraw(TRUE);
    m_list.Invalidate(FALSE);
}

void CDlgRecordInfoView::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_bkColor.ToColorRef());
}

// OnPaint fills the whole client area itself, so erasing first would only add flicker.
BOOL CDlgRecordInfoView::OnEraseBkgnd(CDC*) { return TRUE; }

// One call must carry the records of a single camera: the name is looked up once, by the first
// record's DeviceID, and written in every row. It stays empty when there is no business interface
// or the camera is not found.
void CDlgRecordInfoView::AddRecords(const std::vector<KvDOMAIN::RecordInfo>& records) {
    // Without a list window nothing is stored either, as m_rows would then hold records that have
    // no row.
    if (m_list.GetSafeHwnd() == 0 || records.empty()) return;
    std::string name;
    KvDOMAIN::Camera camera;
    if (m_pBusiness != nullptr && m_pBusiness->GetCamera(records.front().DeviceID, camera))
        name = camera.Name;
    m_list.SetRedraw(FALSE);
    for (const KvDOMAIN::RecordInfo& record : records) {
        // Nothing could be played or downloaded of a record without its times.
        if (!kelda::HasValidTimes(record)) continue;
        // A failed insert gives a negative index; the record is then skipped in both places, which
        // keeps the rows and m_rows in step.
        const int row = m_list.InsertItem(m_list.GetItemCount(), name.c_str());
        if (row < 0) continue;
        m_list.SetItemText(row, 1, kelda::RecordTimeText(record.StartTime).c_str());
        m_list.SetItemText(row, 2, kelda::RecordTimeText(record.EndTime).c_str());
        m_list.SetItemText(row, 3, kelda::RecordSizeText(record.Size).c_str());
        m_list.SetItemText(row, 4, kelda::RecordTypeText(record.Type).c_str());
        m_list.SetItemText(row, 5, kelda::SearchTargetText(record.SearchTarget).c_str());
        // Inserted at the index the list returned rather than appended, so that m_rows[row] is
        // this row's record wherever the list put it.
        m_rows.insert(m_rows.begin() + row, record);
    }
    m_list.SetRedraw(TRUE);
    m_list.Invalidate(FALSE);
}

// The records are dropped even when the list has no window, so this can also be called before
// Create or after the window is gone.
void CDlgRecordInfoView::ClearRecords() {
    m_rows.clear();
    if (m_list.GetSafeHwnd() != 0) m_list.DeleteAllItems();
}

std::vector<KvDOMAIN::RecordInfo> CDlgRecordInfoView::SelectedRows() const {
    std::vector<KvDOMAIN::RecordInfo> selected;
    // The smaller of the two counts bounds the loop, so m_rows is not read past its end should the
    // list hold more items.
    const int count = std::min<int>(m_list.GetItemCount(), static_cast<int>(m_rows.size()));
    for (int row = 0; row < count; ++row)
        if (m_list.GetItemState(row, LVIS_SELECTED) != 0) selected.push_back(m_rows[row]);
    return selected;
}

BOOL CDlgRecordInfoView::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kDownloadId: OnDownload(); return TRUE;
        case kSaveAsId: OnSaveAs(); return TRUE;
        case kPlayId: OnPlay(); return TRUE;
        case kClearId: ClearRecords(); return TRUE;
        case kBackupId: return TRUE;  // never shown, answers nothing
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

void CDlgRecordInfoView::OnDownload() {
    const std::vector<KvDOMAIN::RecordInfo> rows = SelectedRows();
    if (rows.empty()) {
        ShowNotice(m_hSkin, this, "请选择录像!");
        return;
    }
    CDlgDownloadInfoView* downloads = kelda::DownloadInfoPanel();
    if (downloads == nullptr) return;
    // A null folder leaves the download in the configured folder; OnSaveAs passes the chosen one
    // instead.
    for (const KvDOMAIN::RecordInfo& row : rows) downloads->AddRecordDownload(nullptr, row);
}

void CDlgRecordInfoView::OnSaveAs() {
    // Copied before the modal dialog opens: its message loop still delivers other messages, and
    // rows added or cleared meanwhile do not change what is saved.
    const std::vector<KvDOMAIN::RecordInfo> rows = SelectedRows();
    if (rows.empty()) {
        ShowNotice(m_hSkin, this, "请选择录像!");
        return;
    }
    CDlgRecordSaveAs dialog(this);
    dialog.SetSkinModule(m_hSkin);
    dialog.SetBusiness(m_pBusiness);
    if (dialog.DoModal() != IDOK) return;
    const std::string folder = dialog.GetSavePath();
    // The dialog refuses only an empty path, so the banned characters are checked here. A bad
    // folder ends the command with a notice, and the operator has to start the save again.
    if (!kelda::IsValidSaveFolder(folder)) {
        ShowNotice(m_hSkin, this, "录像存储路径不合法");
        return;
    }
    CDlgDownloadInfoView* downloads = kelda::DownloadInfoPanel();
    if (downloads == nullptr) return;
    for (const KvDOMAIN::RecordInfo& row : rows) downloads->AddRecordDownload(folder.c_str(), row);
}

void CDlgRecordInfoView::OnPlay() {
    const std::vector<KvDOMAIN::RecordInfo> rows = SelectedRows();
    if (rows.empty()) {
        ShowNotice(m_hSkin, this, "请选择录像!");
        return;
    }
    kelda::PlayMap map;
    // The limit counts different cameras, not rows: forty rows of three cameras pass, while
    // seventeen rows of seventeen cameras are refused and nothing is played.
    if (!kelda::BuildPlayMap(rows, map)) {
        ShowNotice(m_hSkin, this, "不能选择大于16路录像信息!");
        return;
    }
    if (m_pHost != nullptr && !map.empty()) m_pHost->PlayRemoteRecord(map);
}

// The records go with the window; if they stayed, a window created again would start with an empty
// list and its rows would no longer match m_rows.
void CDlgRecordInfoView::OnDestroy() {
    CDialog::OnDestroy();
    ClearRecords();
}
