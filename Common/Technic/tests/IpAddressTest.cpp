/*
 * Checks the address helpers and ByteHandler with GoogleTest. The two validity checks and the port
 * range run through tables, whose failures print the text or port concerned. The interface test
 * reads the real machine, so it asserts order and form rather than fixed addresses.
 */
#include "Common/Technic/IpAddress.h"

#include <gtest/gtest.h>

#include <string>

#include "Common/Technic/ByteHandler.h"

TEST(IpAddress, StrictCheckTable) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"1.2.3.4", true},          {"255.255.255.255", true}, {"010.001.000.001", true},
        {"127.0.0.1", true},        {"1.2.3", false},          {"256.1.1.1", false},
        {"1.2.3.-1", false},        {"1.2.3.a", false},        {"1234.1.1.1", false},
        {"1.2.3.4.5", false},       {"1.2.3.4x", false},       {"1.2.3.4 ", false},
        {"255.255.255.2555", false}, {"1..2.3", false},        {"", false},
        {" 1.2.3.4", false},        {"1.2.3.4.", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidIPAddress(c.text), c.valid) << c.text;
    EXPECT_FALSE(IsValidIPAddress(nullptr));
}

TEST(IpAddress, LoginDialogCheckTable) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"192.168.0.1", true},  {"192.168.00.1", false}, {"192.168..1", false},
        {"1.2.3.4.5", false},   {"300.1.1.1", false},    {"0.0.0.0", true},
        {"1.-2.3.4", false},    {"1.2.3", false},        {"010.1.1.1", true},
        {"1.2.3.4abc", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidIpText(c.text), c.valid) << c.text;
}

TEST(IpAddress, PortRange) {
    const std::pair<int, bool> cases[] = {{1024, false}, {1025, true}, {65534, true},
                                          {65535, false}, {0, false}, {-1, false}};
    for (auto [port, valid] : cases) EXPECT_EQ(IsValidPort(port), valid) << port;
}

TEST(IpAddress, DottedText) {
    // The bytes C0, A8, 00 and 01 are 192, 168, 0 and 1, highest first.
    EXPECT_EQ(IpToDottedString(0xC0A80001u), "192.168.0.1");
    EXPECT_EQ(IpToDottedString(0), "0.0.0.0");
}

TEST(IpAddress, LocalListPutsLoopbackLastAndIsAppended) {
    std::vector<std::string> list{"keep"};
    ASSERT_TRUE(GetLocalIpList(list));
    // The entry put in beforehand plus at least one address, so the machine needs an IPv4
    // interface that is up.
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front(), "keep");
    // rfind from position 0 can match only at the start, so this is a prefix test; it needs a
    // loopback address on the machine.
    EXPECT_EQ(list.back().rfind("127.", 0), 0u);
    for (size_t i = 1; i < list.size(); ++i) EXPECT_TRUE(IsValidIPAddress(list[i].c_str()));
    char first[16] = "unset";
    ASSERT_TRUE(GetFirstLocalIp(first));
    // GetFirstLocalIp builds a fresh list, so its front matches the entry after "keep".
    EXPECT_EQ(first, list[1]);
}

TEST(ByteHandler, ConvertsAndOwnsOneResultAtATime) {
    ByteHandler h;
    const wchar_t* wide = h.MultiByteToWide("用户");
    // Copied and compared before the next conversion, which frees wide.
    EXPECT_EQ(std::wstring(wide), L"用户");
    const char* narrow = h.WideToMultiByte(L"日志");
    EXPECT_EQ(std::string(narrow), "日志");
    EXPECT_EQ(std::wstring(h.MultiByteToWide("")), L"");
    EXPECT_EQ(std::wstring(h.MultiByteToWide(nullptr)), L"");
    EXPECT_EQ(std::string(h.WideToMultiByte(nullptr)), "");
    EXPECT_EQ(std::wstring(h.MultiByteToWide("\xD3")), L"");  // invalid gives empty
    h.Release();
}
