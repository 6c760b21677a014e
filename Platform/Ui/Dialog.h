#pragma once
// CDialog: modal (DoModal, EndDialog) and modeless dialogs over QDialog. A dialog is made
// from a template that its deliverable registers: style and size in dialog units. Controls
// are created by window code in OnInitDialog.
#include <QDialog>

#include "Platform/Ui/DialogTemplate.h"
#include "Platform/Ui/WndT.h"

// Pixels of a template's width and height (6 x 13 pixel base units, rounded).
CSize DialogUnitsToPixels(int cx, int cy);

class CDialog : public CWndT<QDialog> {
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);

    // IDOK, IDCANCEL or the EndDialog value; -1 when the template is unknown.
    virtual INT_PTR DoModal();
    // Modeless: shown at once when the template has WS_VISIBLE.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: ends DoModal with the result; modeless: hides the dialog.
    void EndDialog(int result);
    bool IsInModalLoop() const { return in_modal_loop_; }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Qt's own ways to end a dialog take window code's way instead.
    void accept() override;
    void reject() override;

private:
    BOOL CreateFromTemplate(bool modal);

    UINT template_id_;
    CWnd* parent_;
    bool in_modal_loop_ = false;
    bool end_requested_ = false;
    int result_ = IDCANCEL;
};
