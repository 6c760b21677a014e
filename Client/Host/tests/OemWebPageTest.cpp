// The OEM web page: only an absolute http or https address is handed on, as one argument.
#include <gtest/gtest.h>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Host/OemWebPage.h"

namespace oem_web_page_test {

TEST(OemWebPage, OnlyPlainHttpAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"http://example.com", true},       {"https://example.com/a?b=c", true},
        {"ftp://example.com", false},       {"http://", false},
        {"https:///etc/passwd", false},     {"http://a b", false},
        {"http://a\tb", false},             {"http://a\nb", false},
        {"file:///etc/passwd", false},      {"-http://x", false},
        {"javascript:alert(1)", false},     {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOpenableWebAddress(c.url), c.openable) << c.url;
}

TEST(OemWebPage, TheSettingDecidesWhatIsOpened) {
    FakeBusiness business;
    std::vector<std::string> opened;
    auto open = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    // With no setting stored the call gives -1, the same result as for an address that is refused
    // below.
    EXPECT_EQ(OpenOemWebPage(&business, open), -1) << "no address";
    business.OEMConfig[{1, 1}] = {"https://example.com/home", ""};
    EXPECT_EQ(OpenOemWebPage(&business, open), 0);
    business.OEMConfig[{1, 1}] = {"http://x; rm -rf ~", ""};
    EXPECT_EQ(OpenOemWebPage(&business, open), -1);
    // The business layer's error comes back unchanged as -7, so callers can tell it from a bad
    // address.
    business.SetResult("GetOEMConfigInfo", -7);
    EXPECT_EQ(OpenOemWebPage(&business, open), -7);
    // Four calls leave one entry: neither a refusal nor an error may reach the opener.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/home"});
}

}  // namespace oem_web_page_test
