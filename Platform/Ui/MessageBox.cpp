/*
 * Shows a modal Qt message box for a Win32-style call and turns the pressed button into an ID
 * code. The request goes to the test hook first, and a dialog is built only if the hook gives no
 * answer.
 */
#include "Platform/Ui/MessageBox.h"

#include <QMessageBox>

#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/GuiThread.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/Wnd.h"

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    GuiThread::Instance().Attach();
    // Qt widgets may be used only on the GUI thread, so this check comes before one is built.
    if (!GuiThread::Instance().IsCurrent()) return 0;
    MessageBoxRequest request;
    request.text = text != nullptr ? text : "";
    request.caption = caption != nullptr ? caption : "";
    request.type = type;
    int answer = 0;
    if (kvui::detail::AnswerMessageBox(request, &answer)) return answer;

    CWnd* parent = CWnd::FromHandle(owner);
    QMessageBox box(parent != nullptr ? parent->GetQWidget() : nullptr);
    // The platform's and the files' texts are plain, even when they look like HTML.
    box.setTextFormat(Qt::PlainText);
    box.setText(kvui::ToQString(request.text));
    box.setWindowTitle(kvui::ToQString(request.caption));
    // Icon and buttons are separate bit fields of type, so each is masked out before it is
    // compared.
    switch (type & 0xF0) {
        case MB_ICONERROR:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONWARNING:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MB_YESNO:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        // Any other button set is shown with OK alone.
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok:
            return IDOK;
        case QMessageBox::Yes:
            return IDYES;
        case QMessageBox::No:
            return IDNO;
        // Cancel arrives here. Escape counts as the box's escape button: Cancel beside OK, No
        // beside Yes, and OK when it stands alone.
        default:
            return IDCANCEL;
    }
}

int AfxMessageBox(const char* text, UINT type) { return MessageBox(0, text, "", type); }
