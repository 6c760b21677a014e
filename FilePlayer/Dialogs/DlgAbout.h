#pragma once
// The about box: publisher, description and the product version stamped into the program.
#include <string>

#include "Platform/Ui/DialogEx.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgAbout : public CDialogEx {
public:
    static constexpr UINT kVersionId = 3005;
    static constexpr UINT kOkId = 3008;

    explicit CDlgAbout(CWnd* parent = nullptr);

    // "V" and the product version stamped into the program file; empty without one.
    static std::string VersionText(const std::string& programPath);
    std::string ShownVersion() const { return texts_[5].GetText(); }
    CPngButton& OkButton() { return ok_; }

    BOOL OnInitDialog() override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    CFontStatic texts_[6];
    CPngButton ok_;
};

namespace spoolet {
// The program file whose stamp the about box reads (tests: a file of their own).
void SetAboutProgramForTests(const std::string& path);
}  // namespace spoolet
