/*
 * Runs the external SIPp program as an independent SIP client against the platform's login, so the
 * digest is computed by other code than the project's own. Each test starts the platform, runs a
 * scenario to its end and then compares the platform's list of registered users. The whole suite
 * runs once over UDP and once over TCP.
 */
#include "Testing/Support/Program.h"
#include "Testing/Platform/tests/PlatformFixture.h"

using namespace kvtest;

namespace {

// One SIPp login run against the platform; SIPp's exit status 0 means the scenario passed.
int RunSipp(const std::string& scenario, const std::string& transport, int sipPort,
            const std::string& user, const std::string& password, int expires,
            std::string* output) {
    // "-m 1" ends the run after one call, and "-key expires" fills that keyword in the scenario.
    // "-timeout_error" makes a run that exceeds 10 seconds fail, so a silent platform cannot pass
    // or hang the test.
    return RunProgram({"sipp",
                               "-sf",
                               std::string(KV_TEST_SOURCE_DIR) + "/scenarios/" + scenario,
                               "-m",
                               "1",
                               "-t",
                               transport,
                               "-i",
                               "127.0.0.1",
                               "-s",
                               user,
                               "-ap",
                               password,
                               "-key",
                               "expires",
                               std::to_string(expires),
                               "-timeout",
                               "10s",
                               "-timeout_error",
                               "-nostdin",
                               "127.0.0.1:" + std::to_string(sipPort)}, output);
}

}  // namespace

// The parameter is SIPp's transport code, handed on unchanged as "-t".
class SippLogin : public PlatformFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(SippLogin, LogsInAndOutWithSippsOwnDigest) {
    StartPlatform();
    std::string output;
    // Fatal on failure, because the logout below proves nothing unless the login succeeded.
    ASSERT_EQ(
        RunSipp("register.xml", GetParam(), platform_->SipPort(), kUser, kPassword, 3600, &output),
        0)
        << output;
    EXPECT_EQ(platform_->RegisteredUsers(), std::vector<std::string>{kUser});
    // An expiry of 0 removes the registration, so the same scenario serves as the logout.
    ASSERT_EQ(
        RunSipp("register.xml", GetParam(), platform_->SipPort(), kUser, kPassword, 0, &output), 0)
        << output;
    EXPECT_TRUE(platform_->RegisteredUsers().empty());
}

TEST_P(SippLogin, RefusesAWrongPassword) {
    StartPlatform();
    std::string output;
    // Exit status 0 here means that the refusal scenario ran as written; the empty user list
    // confirms that nothing was registered.
    EXPECT_EQ(RunSipp("register-refused.xml", GetParam(), platform_->SipPort(), kUser, "guess",
                      3600, &output),
              0)
        << output;
    EXPECT_TRUE(platform_->RegisteredUsers().empty());
}

// The client of kind 2 registers as "2:<user>"; the platform finds the user's password.
TEST_P(SippLogin, AcceptsTheClientKindBeforeTheUserName) {
    StartPlatform();
    std::string output;
    EXPECT_EQ(RunSipp("register.xml", GetParam(), platform_->SipPort(), std::string("2:") + kUser,
                      kPassword, 3600, &output),
              0)
        << output;
}

// "u1" is UDP and "t1" TCP, each with a single socket.
INSTANTIATE_TEST_SUITE_P(Transports, SippLogin, ::testing::Values("u1", "t1"));
