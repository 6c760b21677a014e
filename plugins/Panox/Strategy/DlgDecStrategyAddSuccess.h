/*
 * Declares a message box with one button; the title and the message are read when its controls are
 * made, so a caller sets both before showing it.
 */
#pragma once
// CDlgDecStrategyAddSuccess: the modal dialog that tells how uploading a strategy went.
#include <string>

#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgDecStrategyAddSuccess : public CDlgBaseMode {
public:
    static constexpr UINT kMessageId = 3001;
    static constexpr UINT kOkId = 3003;

    explicit CDlgDecStrategyAddSuccess(CWnd* parent);

    void SetTitleText(const std::string& title) { m_title = title; }
    // "上传方案成功。" or "上传方案失败。"
    void SetMessage(const std::string& message) { m_message = message; }
    CFontStatic& MessageLabel() { return m_label; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();

    CFontStatic m_label;
    CPngButton m_ok;
    std::string m_title;
    // Stays in force until SetMessage is called, so a caller that reports a failure must set its
    // own text.
    std::string m_message = "上传方案成功。";
};
