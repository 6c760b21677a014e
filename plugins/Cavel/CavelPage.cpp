/*
 * Carries a configuration page from creation to destruction and asks about unsaved changes on the
 * way. OnCreate prepares colours, font and tip, then lets the derived page add its controls. Three
 * paths lead to the save question: changing pages, closing the panel and leaving the client. Each
 * relies on the derived page's IsModified and then calls its SaveSettings or its way of giving up
 * the changes.
 */
#include "plugins/Cavel/CavelPage.h"

#include <cstring>

#include "Business/IBusiness.h"
#include "Platform/Ui/Dc.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"

namespace cavel {

namespace {

constexpr UINT kTipId = 10004;
constexpr int kPageUserLog = 1;
constexpr int kBandLeft = 20;
constexpr int kBandTop = 20;
constexpr int kBandRightGap = 195;
constexpr int kBandBottom = 94;
constexpr int kRuleLeft = 18;
constexpr int kRuleRight = 850;

}  // namespace

CCavelPage::CCavelPage(const char* question, int ruleTop) : question_(question), rule_top_(ruleTop) {}

CCavelPage::~CCavelPage() = default;

BOOL CCavelPage::Create(RECT rect, CWnd* parent, UINT id) {
    return CCommonWnd::Create(rect, parent, id);
}

int CCavelPage::OnCreate(LPCREATESTRUCT cs) {
    if (CCommonWnd::OnCreate(cs) == -1) return -1;
    ViewStyle colours;
    // Without a skin style the default colours from the class stay in use.
    if (SkinXml::GetInstance()->GetViewStyle("Function", "Cavel", "Dialog", colours)) {
        background_ = colours.frameColor.ToColorRef();
        band_ = colours.currentFrameColor.ToColorRef();
    }
    LOGFONT lf;
    lf.lfHeight = 12;
    std::strncpy(lf.lfFaceName, "宋体", LF_FACESIZE - 1);
    font_.CreateFontIndirect(&lf);
    if (!tip_) {
        tip_ = std::make_unique<CDlgCommonInfoTip>(this);
        tip_->CreateTip(this);
        tip_->SetDlgCtrlID(kTipId);
        tip_->ShowWindow(SW_HIDE);
    }
    // Comes last because the derived pages use the font and the background colour while making
    // their controls.
    CreateControls();
    return 0;
}

void CCavelPage::OnDestroy() {
    if (tip_ && tip_->GetSafeHwnd()) tip_->DestroyWindow();
    // Emptying the pointer lets OnCreate make a new tip if the page's window is created again.
    tip_.reset();
    CCommonWnd::OnDestroy();
}

void CCavelPage::ShowPage(bool show) {
    // The question must come before SetVisible below, since it depends on the page still counting
    // as visible. Showing a page never asks.
    if (GetVisible() && !show && IsModified()) {
        if (AskSave())
            SaveSettings();
        else
            RevertChanges();
    }
    SetVisible(show ? 1 : 0);
}

int CCavelPage::AskSaveOnHide() {
    if (GetVisible() && IsModified()) {
        if (AskSave())
            SaveSettings();
        else
            RevertChanges();
    }
    return 0;
}

void CCavelPage::AskSaveOnClose() {
    // The loaded flag matters here: the panel makes the general page visible before its settings
    // are first loaded.
    if (!GetVisible() || !loaded_ || !IsModified()) return;
    if (AskSave())
        SaveSettings();
    else
        CancelOnClose();
}

bool CCavelPage::AskSave() {
    CDlgMessage box(skin_, this);
    box.SetMessageType(CDlgMessage::kQuestion);
    box.SetButtonTexts("确定", "取消");
    box.SetTitle("提示");
    box.SetMessageText(question_);
    // Anything but IDOK counts as a refusal.
    return box.DoModal() == IDOK;
}

void CCavelPage::Notice(const char* text) {
    CDlgMessage box(skin_, this);
    box.SetMessageType(CDlgMessage::kNotice);
    box.SetButtonTexts("确定", "取消");
    box.SetTitle("提示");
    box.SetMessageText(text);
    box.DoModal();
}

void CCavelPage::ShowTip(const std::string& text) {
    // The tip exists only between OnCreate and OnDestroy.
    if (tip_) tip_->ShowTip(text);
}

std::string CCavelPage::TipText() const { return tip_ ? tip_->GetText() : std::string(); }

void CCavelPage::WriteSaveLog(const char* description, bool saved) {
    CLocalLogInfo entry;
    entry.nType = kPageUserLog;
    entry.szDesc = description;
    entry.szNote = saved ? "成功" : "失败";
    business_->WriteLocalLog(entry);
}

void CCavelPage::OnPaint() {
    CPaintDC dc(this);
    CRect c;
    GetClientRect(&c);
    dc.FillSolidRect(c, background_);
    // The band follows the right edge: a client width of 1000 puts its end at 805.
    dc.FillSolidRect(CRect(kBandLeft, kBandTop, c.right - kBandRightGap, kBandBottom), band_);
    // An etched rule: the shadow line over the light one, its first two pixels left out.
    dc.FillSolidRect(CRect(kRuleLeft + 2, rule_top_, kRuleRight, rule_top_ + 2), RGB(160, 160, 160));
    dc.FillSolidRect(CRect(kRuleLeft + 2, rule_top_ + 2, kRuleRight, rule_top_ + 4), RGB(255, 255, 255));
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CCavelPage::OnEraseBkgnd(CDC*) { return TRUE; }

void CCavelPage::OnSize(UINT type, int cx, int cy) {
    CCommonWnd::OnSize(type, cx, cy);
    LayoutControls();
}

}  // namespace cavel
