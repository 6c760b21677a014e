#pragma once
// CDlgDecStrategyAdd: the modal dialog in which the operator names a new decoding strategy.
// OK needs a name that is not blank; the name comes back as typed, at most 32 characters.
#include <string>

#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgDecStrategyAdd : public CDlgBaseMode {
public:
    static constexpr UINT kLabelId = 3001;
    static constexpr UINT kNameId = 3002;
    static constexpr UINT kOkId = 3003;
    static constexpr UINT kCancelId = 3004;
    static constexpr UINT kMaxName = 32;

    explicit CDlgDecStrategyAdd(CWnd* parent);

    void SetTitleText(const std::string& title) { m_title = title; }
    void SetStrategyName(const std::string& name) { m_name = name; }
    std::string GetStrategyName() const { return m_name; }
    CCustomEdit& NameBox() { return m_nameBox; }

protected:
    BOOL OnInitDialog() override;
    void OnSize(UINT type, int cx, int cy) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Layout();
    void OnOk();

    CFontStatic m_label;
    CCustomEdit m_nameBox;
    CPngButton m_ok;
    CPngButton m_cancel;
    std::string m_title;
    std::string m_name;
};
