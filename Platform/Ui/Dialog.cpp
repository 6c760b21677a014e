#include "Platform/Ui/Dialog.h"

#include <dlfcn.h>

#include <QAbstractEventDispatcher>
#include <QTimer>
#include <map>
#include <mutex>
#include <typeinfo>

#include "Platform/Ui/TestHooks.h"

namespace {

// A module's key: the base address it is loaded at.
const void* ModuleOf(const void* address) {
    Dl_info info{};
    if (::dladdr(address, &info) == 0) return nullptr;
    return info.dli_fbase;
}

// Plug-ins register from their loading thread as well as from the GUI thread.
class TemplateTable {
public:
    static TemplateTable& Instance() {
        static TemplateTable table;
        return table;
    }
    void Add(const void* module, UINT id, const DialogTemplate& dialogTemplate) {
        std::lock_guard<std::mutex> guard(lock_);
        templates_[{module, id}] = dialogTemplate;
        latest_[id] = module;
    }
    // The class's own module first; else the only module with the id, else the latest one.
    bool Find(const void* classModule, UINT id, DialogTemplate* found) const {
        std::lock_guard<std::mutex> guard(lock_);
        auto own = templates_.find({classModule, id});
        if (own == templates_.end()) {
            auto latest = latest_.find(id);
            if (latest == latest_.end()) return false;
            own = templates_.find({latest->second, id});
        }
        *found = own->second;
        return true;
    }

private:
    mutable std::mutex lock_;
    std::map<std::pair<const void*, UINT>, DialogTemplate> templates_;  // guarded by lock_
    std::map<UINT, const void*> latest_;                                 // guarded by lock_
};

int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

}  // namespace

void RegisterModuleDialogTemplate(const void* moduleAddress, UINT id,
                                  const DialogTemplate& dialogTemplate) {
    TemplateTable::Instance().Add(ModuleOf(moduleAddress), id, dialogTemplate);
}

CSize DialogUnitsToPixels(int cx, int cy) { return CSize(MulDiv(cx, 6, 4), MulDiv(cy, 13, 8)); }

CDialog::CDialog(UINT templateId, CWnd* parent) : template_id_(templateId), parent_(parent) {
    SetDefaultBackground(true);
}

BOOL CDialog::CreateFromTemplate(bool modal) {
    DialogTemplate t;
    const void* classModule = ModuleOf(&typeid(*this));
    if (!TemplateTable::Instance().Find(classModule, template_id_, &t) || GetSafeHwnd() != 0)
        return FALSE;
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
            // The answer runs inside the delivery of a posted event: without a fresh wake-up
            // its waits would not get the events queued behind it (the dialog's loaders').
            if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance())
                events->wakeUp();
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
