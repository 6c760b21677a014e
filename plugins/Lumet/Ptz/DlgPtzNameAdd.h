#pragma once
// CDlgPtzNameAdd: the small modal dialog that asks for the name of a preset, a track or a
// scan. It opens beside the PTZ panel, aligned with its top; OK with an empty name or one over
// 32 bytes says so and stays open.
#include <string>

#include "UiKit/CustomEdit.h"
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgPtzNameAdd : public CDlgBaseMode {
public:
    static constexpr UINT kLabelId = 2000;
    static constexpr UINT kEditId = 2001;

    void SetOwnerWnd(CWnd* owner) { owner_ = owner; }
    void SetTitleText(const std::string& title) { title_ = title; }
    void SetNameText(const std::string& name) { name_ = name; }
    // GBK, read after DoModal gave IDOK.
    const std::string& GetNameText() const { return name_; }

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    // The template and the text that asks for a name when none was typed.
    CDlgPtzNameAdd(UINT templateId, CWnd* parent, const char* emptyNameText);

private:
    void PlaceBesideOwner();

    const char* empty_name_text_;
    CWnd* owner_ = nullptr;  // not owned
    std::string title_;
    std::string name_;
    CFontStatic label_;
    CCustomEdit edit_;
    CPngButton ok_;
    CPngButton cancel_;
};
