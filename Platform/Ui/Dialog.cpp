#include "Platform/Ui/Dialog.h"

#include <QTimer>
#include <map>

#include "Platform/Ui/TestHooks.h"

namespace {

// Templates are registered at start-up on the GUI thread and read there.
std::map<UINT, DialogTemplate>& Templates() {
    static std::map<UINT, DialogTemplate> templates;
    return templates;
}

int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

}  // namespace

void RegisterDialogTemplate(UINT id, const DialogTemplate& dialogTemplate) {
    Templates()[id] = dialogTemplate;
}

CSize DialogUnitsToPixels(int cx, int cy) { return CSize(MulDiv(cx, 6, 4), MulDiv(cy, 13, 8)); }

CDialog::CDialog(UINT templateId, CWnd* parent) : template_id_(templateId), parent_(parent) {
    SetDefaultBackground(true);
}

BOOL CDialog::CreateFromTemplate(bool modal) {
    auto it = Templates().find(template_id_);
    if (it == Templates().end() || GetSafeHwnd() != 0) return FALSE;
    const DialogTemplate& t = it->second;
    const CSize size = DialogUnitsToPixels(t.cx, t.cy);
    end_requested_ = false;
    result_ = IDCANCEL;
    if (!CreateEx(t.exStyle, nullptr, "", t.style & ~WS_VISIBLE, CRect(0, 0, size.cx, size.cy),
                  parent_, 0)) {
        return FALSE;
    }
    const QPoint before = pos();
    SendMessage(WM_INITDIALOG);
    if (GetSafeHwnd() == 0) return FALSE;
    // A dialog that its own initialisation did not place is centred on its owner.
    if (isWindow() && pos() == before) CenterWindow();
    if (!modal && (t.style & WS_VISIBLE)) ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    // The dialog is in use until its loop returns: an owner that lets it go meanwhile (the
    // client closing under a modal dialog) has it deleted after that.
    DispatchScope scope(this);
    if (!CreateFromTemplate(true)) return -1;
    if (!end_requested_) {
        in_modal_loop_ = true;
        // A test's answer (or, on a headless platform, IDCANCEL) comes from inside the loop.
        QTimer::singleShot(0, this, [this] {
            INT_PTR answer = IDCANCEL;
            if (in_modal_loop_ && kvui::detail::AnswerModal(*this, &answer) && in_modal_loop_) {
                EndDialog(static_cast<int>(answer));
            }
        });
        setModal(true);
        exec();
        in_modal_loop_ = false;
    }
    const int result = result_;
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    template_id_ = templateId;
    if (parent != nullptr) parent_ = parent;
    return CreateFromTemplate(false);
}

void CDialog::EndDialog(int result) {
    result_ = result;
    end_requested_ = true;
    if (in_modal_loop_) {
        in_modal_loop_ = false;
        QDialog::done(result);
    } else if (GetSafeHwnd() != 0) {
        ShowWindow(SW_HIDE);
    }
}

BOOL CDialog::OnInitDialog() { return TRUE; }
void CDialog::OnOK() { EndDialog(IDOK); }
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // The dialog manager's keys: Escape cancels, Enter confirms, for every control inside.
    if (msg == nullptr || msg->message != WM_KEYDOWN) return FALSE;
    if (msg->wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return TRUE;
    }
    if (msg->wParam == VK_RETURN) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::accept() { SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }
void CDialog::reject() { SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }
