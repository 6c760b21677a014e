#pragma once
// Starts the test platform on free loopback ports with the built fixtures and test pattern,
// and one SIP client of the tests, and stops both (the client first).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Testing/Platform/TestPlatform.h"
#include "Testing/Platform/tests/SofiaTestClient.h"

namespace kvtest {

class PlatformFixture : public ::testing::Test {
public:
    static constexpr const char* kUser = "34020000002220000001";
    static constexpr const char* kPassword = "secret-1";

protected:
    // Options of the platform the fixture starts; tests change them before StartPlatform.
    static PlatformOptions DefaultOptions() {
        PlatformOptions options;
        options.fixtureFolder = KV_TEST_PLATFORM_DATA "/fixtures";
        options.mediaFile = KV_TEST_PLATFORM_DATA "/pattern.ps";
        options.users[kUser] = kPassword;
        options.pace = 0;
        return options;
    }

    void StartPlatform(const PlatformOptions& options = DefaultOptions()) {
        platform_ = std::make_unique<TestPlatform>(options);
        std::string error;
        ASSERT_TRUE(platform_->Start(&error)) << error;
    }

    // A started client, registered when `password` is not empty.
    std::unique_ptr<SofiaTestClient> Client(const std::string& transport = "udp",
                                            const std::string& user = kUser,
                                            const std::string& password = kPassword) {
        auto client = std::make_unique<SofiaTestClient>(user, transport);
        EXPECT_TRUE(client->Start());
        if (!password.empty()) {
            EXPECT_EQ(client->Register(platform_->SipUri(), password).status, 200);
        }
        return client;
    }

    void TearDown() override {
        client_.reset();
        platform_.reset();
    }

    std::unique_ptr<TestPlatform> platform_;
    std::unique_ptr<SofiaTestClient> client_;
};

}  // namespace kvtest
