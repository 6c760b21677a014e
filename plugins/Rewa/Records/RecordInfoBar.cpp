/*
 * Joins the label bar and the slider rows into one control and listens to the shared time axis for
 * both. OnCreate registers the listener and builds the two children, and OnSize stacks them. Data
 * calls go down to the rows and also repaint the scale, while axis changes repaint both children.
 * Destruction withdraws the listener first, so the axis keeps no pointer to a dead bar.
 */
#include "plugins/Rewa/Records/RecordInfoBar.h"

#include "Platform/Ui/Dc.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"

CRecordInfoBar::CRecordInfoBar() = default;

CRecordInfoBar::~CRecordInfoBar() {
    TimeAxisManager* axis = TimeAxisManager::GetInstance();
    // The axis holds a single listener, so it is cleared only if it is still this bar; another bar
    // may have registered since. OnDestroy does the same, and this covers a bar destroyed without
    // passing through it.
    if (axis->GetTimeAxisProc() == this) axis->SetTimeAxisProc(nullptr);
}

BOOL CRecordInfoBar::Create(const RECT& rect, CWnd* parent, HMODULE skin, UINT id) {
    // Stored before CreateEx, because OnCreate runs during that call and hands the skin to the
    // children.
    skin_ = skin;
    return CreateEx(0, "CRecordInfoBar", "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

int CRecordInfoBar::OnCreate(LPCREATESTRUCT cs) {
    CWnd::OnCreate(cs);
    // From here the axis can call back before the children exist, which is one reason the handlers
    // test them first.
    TimeAxisManager::GetInstance()->SetTimeAxisProc(this);
    WindowStyle style;
    style.bkColor = SkinColor{36, 38, 42};
    SkinXml::GetInstance()->GetWindowStyle("Function", "PlayBack", "RecordInfo", style);
    background_ = style.bkColor.ToColorRef();
    label_ = std::make_unique<CRecordInfoLabelBar>();
    label_->Create(CRect(0, 0, 0, 0), this, 20000, skin_);
    label_->ShowWindow(SW_SHOW);
    content_ = std::make_unique<CDlgRecordInfoContent>();
    // The pointer is passed on once, here, so SetBusiness has to be called before Create.
    content_->SetBusiness(business_);
    content_->SetSkinModule(skin_);
    // If this fails, content_ stays set but has no window; HasContent tests both, so later calls
    // skip it.
    if (content_->Create(this)) {
        content_->MoveWindow(0, 0, 0, 700);
        content_->ShowWindow(SW_SHOW);
        int left = 0, right = 0;
        // The label bar must be created first, since the margins come from its scale. Passing them
        // to the sliders lines up their time area with the ticks above.
        label_->GetTimeAreaMargins(&left, &right);
        content_->SetSliderMargin(left, right);
    }
    return 0;
}

void CRecordInfoBar::OnDestroy() {
    TimeAxisManager* axis = TimeAxisManager::GetInstance();
    if (axis->GetTimeAxisProc() == this) axis->SetTimeAxisProc(nullptr);
    if (label_ != nullptr) label_->DestroyWindow();
    // Both child windows go while their objects are alive, and before the base class finishes its
    // own destruction.
    if (content_ != nullptr) content_->DestroyWindow();
    label_.reset();
    content_.reset();
    CWnd::OnDestroy();
}

void CRecordInfoBar::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    CRect c;
    GetClientRect(&c);
    if (label_ != nullptr && label_->GetSafeHwnd() != 0)
        label_->MoveWindow(CRect(c.left, c.top, c.right, c.top + kLabelBarHeight));
    // The rows get what is left below the label bar: in a client 430 high, the labels take 0 to 30
    // and the rows 30 to 430.
    if (HasContent()) content_->MoveWindow(CRect(c.left, c.top + kLabelBarHeight, c.right, c.bottom));
}

void CRecordInfoBar::ClearRecords() {
    if (label_ != nullptr) label_->InvalidateScale();
    if (HasContent()) content_->ClearAll();
}

void CRecordInfoBar::SetRecordInfo(int window, const std::vector<KvDOMAIN::RecordInfo>& records) {
    if (label_ != nullptr) label_->InvalidateScale();
    if (HasContent()) content_->SetRecordInfo(window, records);
}

void CRecordInfoBar::SetRecordMark(int window, const std::vector<KvDOMAIN::RecordMark>& marks) {
    if (label_ != nullptr) label_->InvalidateScale();
    if (HasContent()) content_->SetRecordMark(window, marks);
}

void CRecordInfoBar::PlayRecord(int window, uint32_t start, uint32_t end) {
    if (HasContent()) content_->PlayRecord(window, start, end);
}

// Scale and sliders read the same axis, so both are repainted together; otherwise the segments
// would no longer match the ticks.
void CRecordInfoBar::OnTimeAxisChanged() {
    if (label_ != nullptr) label_->InvalidateScale();
    if (HasContent()) content_->InvalidateSliders();
}

void CRecordInfoBar::OnTimeAxisHover(int seconds) {
    // Zero and negative values are both passed on as 0. A plain cast would turn -1 into
    // 4294967295, a time far in the future.
    if (label_ != nullptr) label_->SetHoverSeconds(seconds > 0 ? static_cast<uint32_t>(seconds) : 0);
}

void CRecordInfoBar::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(&c, background_);
}

BOOL CRecordInfoBar::OnEraseBkgnd(CDC*) { return TRUE; }
