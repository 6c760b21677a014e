// The about box.
#include <gtest/gtest.h>

#include <fstream>

#include "Client/Frame/DlgAbout.h"
#include "Client/Frame/tests/FrameTestSupport.h"
#include "Client/Update/VersionStamp.h"
#include "Testing/Support/TempFolder.h"

namespace dlg_about_test {

class DlgAboutTest : public kvframetest::FrameTest {
protected:
    // Runs the box modally and reads its texts from within the loop, while the window exists. The
    // version is optional, and a null pointer skips it.
    std::string Open(CDlgAbout& about, std::string* version = nullptr) {
        about.SetProgramFolder(folder_.Path());
        std::string description;
        HandleModals([&](CDialog&) -> INT_PTR {
            description = about.GetDescription();
            if (version) *version = about.GetVersion();
            return IDCANCEL;
        });
        about.DoModal();
        return description;
    }
    kvtest::TempFolder folder_;
};

TEST_F(DlgAboutTest, DescriptionFromTheSettingsFileOrBuiltIn) {
    CDlgAbout builtIn;
    EXPECT_EQ(Open(builtIn), "Halvo-5100监控客户端");
    std::ofstream(folder_.File("AboutInfo.ini")) << "[About]\nDescription=\n";
    CDlgAbout empty;
    // An entry without text counts as no entry, so the built-in description appears.
    EXPECT_EQ(Open(empty), "Halvo-5100监控客户端");
    std::ofstream(folder_.File("AboutInfo.ini")) << "[About]\nDescription=" << std::string(300, 'd');
    CDlgAbout longOne;
    // Of the 300 characters the first 259 are kept.
    EXPECT_EQ(Open(longOne), std::string(259, 'd'));
}

TEST_F(DlgAboutTest, VersionComesFromTheProgramsStamp) {
    CDlgAbout running;
    std::string version;
    Open(running, &version);
    std::string stamped;
    // This link leads to the running program, here the test itself, whose stamp the box must show
    // after a "V".
    ASSERT_TRUE(kvupdate::ReadProductVersion("/proc/self/exe", stamped));
    EXPECT_EQ(version, "V" + stamped);

    std::ofstream(folder_.File("plain")) << "no stamp";
    CDlgAbout unstamped;
    unstamped.SetProgramFile(folder_.File("plain"));
    Open(unstamped, &version);
    // The variable still held the stamped version, so this shows that a file without a stamp gives
    // an empty text and not a lone "V".
    EXPECT_EQ(version, "");
}

TEST_F(DlgAboutTest, EnterStaysEscAndButtonClose) {
    CDlgAbout about;
    HandleModals([&](CDialog& d) -> INT_PTR {
        d.OnOK();
        EXPECT_TRUE(d.IsInModalLoop());
        Click(d, CDlgAbout::kOkButtonId);
        return IDCANCEL;
    });
    // The handlers return the opposite of what is expected, so the result can only come from the
    // button here and from OnCancel() below.
    EXPECT_EQ(about.DoModal(), IDOK);
    CDlgAbout escaped;
    HandleModals([&](CDialog& d) -> INT_PTR {
        d.OnCancel();
        return IDOK;
    });
    EXPECT_EQ(escaped.DoModal(), IDCANCEL);
}

}  // namespace dlg_about_test
