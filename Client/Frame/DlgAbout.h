#pragma once
// CDlgAbout: the description of the client and its product version. The description can be
// replaced on site through "AboutInfo.ini" beside the program.
#include "UiKit/DlgBaseMode.h"
#include "UiKit/FontStatic.h"
#include "UiKit/PngButton.h"

class CDlgAbout : public CDlgBaseMode {
public:
    static constexpr UINT kDescriptionLabelId = 3002;
    static constexpr UINT kDescriptionTextId = 3003;
    static constexpr UINT kVersionLabelId = 3004;
    static constexpr UINT kVersionTextId = 3005;
    static constexpr UINT kOkButtonId = 3008;

    explicit CDlgAbout(CWnd* parent = nullptr);

    // The folder of "AboutInfo.ini" and the program whose stamp gives the version (the
    // running program's by default).
    void SetProgramFolder(const std::string& folder) { folder_ = folder; }
    void SetProgramFile(const std::string& path) { programFile_ = path; }
    // "V" and the product version; empty when the program carries none.
    std::string GetProductVersionText() const;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    std::string GetDescription() const { return descriptionText_.GetText(); }
    std::string GetVersion() const { return versionText_.GetText(); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void LoadDescription();

    std::string folder_;
    std::string programFile_ = "/proc/self/exe";
    CFontStatic descriptionLabel_, descriptionText_, versionLabel_, versionText_;
    CPngButton okButton_;
};
