#include "Platform/Ui/ToolTipCtrl.h"

#include <QCursor>
#include <QPointer>
#include <QEvent>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/Wnd.h"

// Shows the tool's tip after its own rest time instead of Qt's: the rest starts again with
// every move over the tool and ends when the mouse leaves it.
class CToolTipCtrl::Delayed : public QObject {
public:
    Delayed(QWidget* tool, int milliseconds) : tool_(tool), ms_(milliseconds) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Show(); });
        tool_->installEventFilter(this);
    }
    ~Delayed() override {
        if (tool_ != nullptr) tool_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != tool_) return false;
        switch (event->type()) {
            case QEvent::ToolTip:
                return true;  // Qt's own wake-up: this tip keeps its own time
            case QEvent::Enter:
            case QEvent::MouseMove:
                timer_.start(ms_);
                return false;
            case QEvent::Leave:
            case QEvent::Hide:
                timer_.stop();
                return false;
            default:
                return false;
        }
    }

private:
    void Show() {
        if (tool_ == nullptr || !tool_->underMouse() || tool_->toolTip().isEmpty()) return;
        QToolTip::showText(QCursor::pos(), tool_->toolTip(), tool_, QRect(), ms_ * 10);
    }

    QPointer<QWidget> tool_;
    int ms_;
    QTimer timer_;
};

CToolTipCtrl::CToolTipCtrl() = default;

CToolTipCtrl::~CToolTipCtrl() = default;

void CToolTipCtrl::SetDelayTime(DWORD which, int milliseconds) {
    if (which != TTDT_AUTOMATIC || milliseconds < 0) return;
    initial_ms_ = milliseconds;
    Apply();
}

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
    if (initial_ms_ >= 0 && delayed_ == nullptr)
        delayed_ = std::make_unique<Delayed>(tool_->GetQWidget(), initial_ms_);
}
