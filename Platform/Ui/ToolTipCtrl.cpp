#include "Platform/Ui/ToolTipCtrl.h"

#include <QTextDocument>
#include <QWidget>

#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/Wnd.h"

BOOL CToolTipCtrl::Create(CWnd* owner) {
    if (owner == nullptr || owner_ != nullptr) return FALSE;
    owner_ = owner;
    return TRUE;
}

void CToolTipCtrl::Activate(BOOL active) {
    active_ = active != FALSE;
    Apply();
}

int CToolTipCtrl::SetMaxTipWidth(int width) {
    const int old = max_width_;
    max_width_ = width;
    return old;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, const char* text, LPCRECT, UINT) {
    if (owner_ == nullptr || tool == nullptr) return FALSE;
    tool_ = tool;
    text_ = text != nullptr ? text : "";
    Apply();
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(const char* text, CWnd* tool, UINT) {
    if (tool == nullptr || tool != tool_) return;
    text_ = text != nullptr ? text : "";
    Apply();
}

void CToolTipCtrl::Apply() {
    if (tool_ == nullptr || tool_->GetQWidget() == nullptr) return;
    const QString tip = kvui::ToQString(text_);
    // A width limit wraps the text as a paragraph of that width. Qt takes a tip that looks like
    // HTML as rich text; the platform's texts are plain, so such a tip goes as an escaped
    // paragraph that keeps its lines.
    QString shown = tip;
    if (max_width_ > 0)
        shown = QString("<p style='white-space:pre-wrap'>%1</p>").arg(tip.toHtmlEscaped());
    else if (Qt::mightBeRichText(tip))
        shown = QString("<p style='white-space:pre'>%1</p>").arg(tip.toHtmlEscaped());
    tool_->GetQWidget()->setToolTip(active_ ? shown : QString());
}
