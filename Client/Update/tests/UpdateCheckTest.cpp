// The version check against a real HTTP server on loopback.
#include <gtest/gtest.h>

#include <chrono>

#include "Client/Update/UpdateCheck.h"
#include "Client/Update/tests/UpdateFolder.h"
#include "Platform/Win/DebugOutput.h"

namespace update_check_test {

using kvupdate::UpdateCheck;
using kvupdate::UpdateOffer;

// Runs the version check against a temporary program folder and an HTTP peer on loopback. A test
// writes the settings, places a description on the peer, calls Check, and then looks at the offer,
// the answer file left on disk, the requests the peer saw and the captured debug output. Settings
// and description must be in place before Check, because the check makes its request during the
// call.
class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(folder_.Peer().Port(), 0); }
    // Each call builds a new UpdateCheck, so between calls only the folder, the peer and the
    // captured output carry state over.
    bool Check(UpdateOffer& offer) {
        UpdateCheck check(folder_.Path());
        return check.CheckNewVersion(offer);
    }
    kvupdatetest::UpdateFolder folder_;
    kvwin::DebugOutputCapture debug_;
};

TEST_F(UpdateCheckTest, NewerVersionOffersThePackage) {
    folder_.PointAtPeer();
    folder_.ServeDescription("8.0.7.0", "pkg/client/Setup.exe");
    UpdateOffer offer;
    ASSERT_TRUE(Check(offer));
    EXPECT_EQ(offer.newVersion, "8.0.7.0");
    EXPECT_EQ(offer.localVersion, "8.0.6.5131");
    EXPECT_EQ(offer.serverFile, "pkg/client/Setup.exe");
    // fileName is the last component of serverFile, while serverFile keeps the whole path for the
    // download address.
    EXPECT_EQ(offer.fileName, "Setup.exe");
    EXPECT_EQ(offer.server, "http://127.0.0.1:" + std::to_string(folder_.Peer().Port()));
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
    EXPECT_EQ(folder_.Peer().NextRequest(), "GET /ClientUpdate.txt");
}

TEST_F(UpdateCheckTest, VersionRulesDecideTheOffer) {
    folder_.PointAtPeer();
    const struct {
        const char* server;
        bool offered;
    } cases[] = {{"8.1.0.0", true}, {"8.0.6.5131", false}, {"7.9.0.0", true}, {"8.0.6.1", false}};
    for (const auto& c : cases) {
        folder_.ServeDescription(c.server, "Setup.exe");
        UpdateOffer offer;
        EXPECT_EQ(Check(offer), c.offered) << c.server;
        EXPECT_FALSE(kvtest::FileExists(folder_.Answer())) << c.server;
    }
    EXPECT_TRUE(debug_.Contains("版本无更新\n"));
}

TEST_F(UpdateCheckTest, NoServerConfiguredMeansNoRequest) {
    UpdateOffer offer;
    // The settings are filled in step by step, so each call stops at the next missing value and
    // logs its own message: first the address, then the port.
    EXPECT_FALSE(Check(offer));  // no settings file
    EXPECT_TRUE(debug_.Contains("客户端自动更新地址获取失败\n"));
    kvupdate::WriteProfileString(folder_.Settings(), "Update", "IP", "127.0.0.1");
    EXPECT_FALSE(Check(offer));
    EXPECT_TRUE(debug_.Contains("客户端自动更新端口获取失败\n"));
    // An empty result means that no request reached the peer during the wait.
    EXPECT_EQ(folder_.Peer().NextRequest(300), "");
}

TEST_F(UpdateCheckTest, AddressThatIsNoPlainIPv4IsRefused) {
    folder_.PointAtPeer();
    // In turn: a host name, an address with a path and query attached, a part above 255, only
    // three parts, and trailing text after a space.
    for (const char* ip : {"localhost", "127.0.0.1/x?", "127.0.0.256", "1.2.3", "127.0.0.1 x"}) {
        kvupdate::WriteProfileString(folder_.Settings(), "Update", "IP", ip);
        UpdateOffer offer;
        EXPECT_FALSE(Check(offer)) << ip;
    }
    EXPECT_EQ(folder_.Peer().NextRequest(300), "");
}

TEST_F(UpdateCheckTest, DescriptionWithoutFileStaysOnDisk) {
    folder_.PointAtPeer();
    // An empty name makes ServeDescription leave out the FILE line altogether. The version is
    // newer, so the check gets as far as looking for the file name, and this failure keeps the
    // answer file.
    folder_.ServeDescription("8.0.9.0", "");
    UpdateOffer offer;
    EXPECT_FALSE(Check(offer));
    EXPECT_TRUE(kvtest::FileExists(folder_.Answer()));
    EXPECT_TRUE(debug_.Contains("UpdateTem.ini文件错误，无法获取文件名2\n"));
}

TEST_F(UpdateCheckTest, UnsafePackageNamesAreRefused) {
    folder_.PointAtPeer();
    // The names cover climbing out of the folder, a file name starting with a dash, a backslash, a
    // space, a last component of "..", a query string and an empty path component. The version is
    // newer each time, so the name alone decides.
    for (const char* file : {"../../etc/x.exe", "pkg/-rf.exe", "pkg\\a.exe", "a b.exe", "x/..",
                             "pkg/a.exe?x=1", "pkg//a.exe"}) {
        folder_.ServeDescription("8.0.9.0", file);
        UpdateOffer offer;
        EXPECT_FALSE(Check(offer)) << file;
    }
}

TEST_F(UpdateCheckTest, EmptyVersionDeletesTheAnswer) {
    folder_.PointAtPeer();
    folder_.ServeDescription("", "Setup.exe");
    UpdateOffer offer;
    EXPECT_FALSE(Check(offer));
    // Unlike a missing file name, an unreadable version removes the answer file.
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
    EXPECT_TRUE(debug_.Contains("UpdateTem.ini文件错误，无法获取版本号\n"));
}

TEST_F(UpdateCheckTest, AVersionWithAComponentBeyondIntIsNoVersion) {
    // Wrapped, the version would read 8.0.6.6000 and beat the local 8.0.6.5131 on its last
    // component, so this input separates a range check from silent overflow.
    folder_.PointAtPeer();
    // Read as int, the second component would wrap to 0 and the package would be offered.
    folder_.ServeDescription("8.4294967296.6.6000", "Setup.exe");
    UpdateOffer offer;
    EXPECT_FALSE(Check(offer));
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
    EXPECT_TRUE(debug_.Contains("UpdateTem.ini文件错误，无法获取版本号\n"));
}

TEST_F(UpdateCheckTest, ProgramWithoutStampHasNoLocalVersion) {
    folder_.PointAtPeer();
    folder_.ServeDescription("8.0.9.0", "Setup.exe");
    UpdateOffer offer;
    UpdateCheck check(folder_.Path());
    // Names a program file that was never created, in place of the stamped one the folder holds.
    check.SetProgramFile(folder_.File("missing"));
    EXPECT_FALSE(check.CheckNewVersion(offer));
    EXPECT_TRUE(debug_.Contains("获取客户端版本信息失败1\n"));
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
}

TEST_F(UpdateCheckTest, NotFoundAndOversizedAnswersFail) {
    folder_.PointAtPeer();
    UpdateOffer offer;
    EXPECT_FALSE(Check(offer));  // nothing served yet: 404
    EXPECT_TRUE(debug_.Contains("检查版本号，Http访问文件错误\n"));
    // The text would be a valid offer of a higher version; the padding alone takes it over
    // kMaxAnswerBytes.
    folder_.Peer().Put("ClientUpdate.txt",
                       "[Update]\nVersion=9.9.9.9\nFILE=a.exe\n" +
                           std::string(kvupdate::kMaxAnswerBytes, ';'));
    EXPECT_FALSE(Check(offer));
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
}

TEST_F(UpdateCheckTest, ClosedPortFailsAsTimeOut) {
    kvupdate::WriteProfileString(folder_.Settings(), "Update", "IP", "127.0.0.1");
    // The test counts on nothing listening on port 1. A refused connection is expected to log the
    // same message as a timeout.
    kvupdate::WriteProfileString(folder_.Settings(), "Update", "Port", "1");
    UpdateOffer offer;
    EXPECT_FALSE(Check(offer));
    EXPECT_TRUE(debug_.Contains("检查版本，HTTP请求超时\n"));
}

TEST_F(UpdateCheckTest, AServerThatAcceptsAndStaysSilentIsGivenUpAfterAboutTwoSeconds) {
    kvupdatetest::SilentServer silent;
    ASSERT_GT(silent.Port(), 0);
    folder_.PointAt(silent.Port());
    UpdateOffer offer;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Check(offer));
    const auto waited = std::chrono::steady_clock::now() - start;

    EXPECT_TRUE(debug_.Contains("检查版本，HTTP请求超时\n"));
    // The lower bound rules out a check that gives up at once, with 100 ms of tolerance below the
    // limit.
    EXPECT_GE(waited, std::chrono::milliseconds(kvupdate::kCheckTimeLimitMs - 100));
    // Well below the ten seconds it once waited, however busy the machine.
    EXPECT_LT(waited, std::chrono::milliseconds(6000));
    EXPECT_FALSE(kvtest::FileExists(folder_.Answer()));
}

}  // namespace update_check_test
