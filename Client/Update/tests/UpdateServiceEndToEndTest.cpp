// The update path as scripts/run offers it: a key pair made by scripts/update-key, the test
// platform's update service offering a newer version signed with its secret half, and the
// client's check, download and package start against its public half.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "Client/Update/PackageDownload.h"
#include "Client/Update/PackageInstall.h"
#include "Client/Update/PackageSignature.h"
#include "Client/Update/tests/UpdateFolder.h"
#include "Testing/Platform/UpdateService.h"
#include "Testing/Support/Program.h"

namespace update_service_end_to_end_test {

using kvupdate::InstallStart;
using kvupdate::PackageDownload;

// Takes a package through the whole update path: SetUp makes a key pair by script, starts an
// update service that is given the secret key, and points the client's settings at its port.
// CheckAndDownload then runs the version check and fetches the offered package, and the tests pass
// the result to StartPackage with a chosen public key. The steps depend on each other, since the
// service takes the path of a key file the script must have written, and the port is read after
// Start.
class UpdateServiceEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kvtest::RunProgram({"bash", KV_SOURCE_DIR "/scripts/update-key", keys_.Path()},
                                     nullptr),
                  0);
        service_ = std::make_unique<kvtest::UpdateService>("127.0.0.1", served_.Path(),
                                                           keys_.File("update_sign.key"));
        std::string error;
        ASSERT_TRUE(service_->Start(&error)) << error;
        kvupdate::WriteProfileString(folder_.Settings(), "Update", "IP", "127.0.0.1");
        kvupdate::WriteProfileString(folder_.Settings(), "Update", "Port",
                                     std::to_string(service_->Port()));
    }
    // The package the check offers, downloaded with its signature into the program folder.
    std::string CheckAndDownload() {
        kvupdate::UpdateCheck check(folder_.Path());
        kvupdate::UpdateOffer offer;
        if (!check.CheckNewVersion(offer)) return std::string();
        const std::string target = folder_.File(offer.fileName);
        // The completion callback refers to these locals. They are declared before download, so
        // they outlive it when the function returns and destroys its locals in reverse order.
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        PackageDownload::Outcome outcome = PackageDownload::Outcome::kFailed;
        PackageDownload download;
        EXPECT_TRUE(download.Start(
            offer.server + "/" + offer.serverFile, target, [](int) {},
            [&](PackageDownload::Outcome o, const std::string&) {
                // Setting done and notifying under the lock keeps the waiter from returning, and
                // so destroying the condition variable, before the callback has finished with it.
                std::lock_guard<std::mutex> hold(lock);
                outcome = o;
                done = true;
                ended.notify_all();
            }));
        std::unique_lock<std::mutex> hold(lock);
        // The predicate covers a download that ends before the wait begins, as well as spurious
        // wake-ups.
        EXPECT_TRUE(ended.wait_for(hold, std::chrono::seconds(20), [&] { return done; }));
        return outcome == PackageDownload::Outcome::kSucceeded ? target : std::string();
    }

    kvtest::TempFolder keys_;
    kvtest::TempFolder served_;
    kvupdatetest::UpdateFolder folder_;
    std::unique_ptr<kvtest::UpdateService> service_;
};

TEST_F(UpdateServiceEndToEnd, AnOfferedVersionIsFoundDownloadedAndStartedUnderTheBuildsKey) {
    // At this point the settings and the service are ready but no version has been offered, so the
    // check itself has to come back empty.
    EXPECT_EQ(CheckAndDownload(), "") << "nothing offered yet";
    std::string error;
    ASSERT_EQ(service_->Offer("8.0.7.0", &error), "TavrinSetup-8.0.7.0.exe") << error;
    const std::string package = CheckAndDownload();
    ASSERT_FALSE(package.empty());
    ASSERT_TRUE(kvtest::FileExists(package + kvupdate::kSignatureSuffix));

    std::vector<std::string> started;
    // Records the argument list and reports success without running anything; the package is run
    // separately further down.
    const auto spawn = [&started](const std::vector<std::string>& argv) {
        started = argv;
        return true;
    };
    EXPECT_EQ(kvupdate::StartPackage(package, keys_.File("update_sign.pub"), spawn),
              InstallStart::kStarted);
    EXPECT_EQ(started, std::vector<std::string>{package});
    std::string output;
    EXPECT_EQ(kvtest::RunProgram({package}, &output), 0) << "the package runs";
    EXPECT_NE(output.find("installs nothing"), std::string::npos) << output;

    // Another build's key, or a changed package, starts nothing.
    kvtest::TempFolder other;
    ASSERT_EQ(kvtest::RunProgram({"bash", KV_SOURCE_DIR "/scripts/update-key", other.Path()},
                                 nullptr),
              0);
    // Emptied so that the last expectation speaks only for the two refused starts.
    started.clear();
    EXPECT_EQ(kvupdate::StartPackage(package, other.File("update_sign.pub"), spawn),
              InstallStart::kNotSigned);
    // Appending changes the package but not the signature file beside it. The matching public key
    // is used again, so the content is the only reason for refusal.
    std::ofstream(package, std::ios::app) << "rm -rf ~\n";
    EXPECT_EQ(kvupdate::StartPackage(package, keys_.File("update_sign.pub"), spawn),
              InstallStart::kNotSigned);
    EXPECT_TRUE(started.empty());
}

TEST_F(UpdateServiceEndToEnd, ServesOnlyPlainNamesOfItsFolder) {
    std::string error;
    // A version that holds more than a plain version number yields an empty name instead of a
    // package.
    EXPECT_EQ(service_->Offer("8.0.7.0; rm", &error), "");
    EXPECT_EQ(service_->Offer("../9", &error), "");
    std::string answer;
    for (const char* path : {"/../etc/passwd", "/.hidden", "/%2e%2e/x", "/a/b"}) {
        // With -f curl exits with a non-zero code on an HTTP error status, so the exit code alone
        // shows that the path was not served.
        EXPECT_NE(kvtest::RunProgram({"curl", "-sf", "http://127.0.0.1:" +
                                                         std::to_string(service_->Port()) + path},
                                     &answer),
                  0)
            << path;
    }
}

}  // namespace update_service_end_to_end_test
