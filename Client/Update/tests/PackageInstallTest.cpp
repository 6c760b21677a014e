// Packages start only with a valid detached signature.
#include <gtest/gtest.h>

#include <sodium.h>

#include <fstream>
#include <vector>

#include "Client/Update/PackageInstall.h"
#include "Client/Update/PackageSignature.h"
#include "Testing/Support/Polling.h"
#include "Testing/Support/TempFolder.h"

namespace package_install_test {

using namespace kvupdate;

// Runs StartPackage on packages written to a temporary folder and signed with a key pair made for
// each test. SetUp stores the public half as hex in keyFile_, Package writes a body, Sign puts the
// detached signature beside it, and Start passes path and key file on with a spawner that records
// the argument list and runs nothing. Tests then judge both the returned InstallStart and the
// contents of started_. A package has to exist before Sign reads it, and rewriting it later leaves
// the old signature in place.
class PackageInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey_, secretKey_);
        // Two hex digits for each key byte plus the terminating zero that sodium_bin2hex writes: a
        // 32-byte key needs 65 characters.
        char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
        sodium_bin2hex(hex, sizeof hex, publicKey_, sizeof publicKey_);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(keyFile_) << hex << "\n";
    }
    std::string Package(const std::string& name, const std::string& body) {
        const std::string path = folder_.File(name);
        std::ofstream(path, std::ios::binary) << body;
        return path;
    }
    void Sign(const std::string& path, const unsigned char* secretKey) {
        std::string signature;
        ASSERT_TRUE(SignPackageFile(path, secretKey, signature));
        std::ofstream(path + kSignatureSuffix, std::ios::binary) << signature;
    }
    InstallStart Start(const std::string& path) {
        return StartPackage(path, keyFile_, [this](const std::vector<std::string>& argv) {
            started_.push_back(argv);
            return true;
        });
    }

    kvtest::TempFolder folder_;
    // Members are initialised in declaration order, so folder_ has to stay above this line.
    std::string keyFile_ = folder_.File(kPublicKeyFile);
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
    std::vector<std::vector<std::string>> started_;
};

TEST_F(PackageInstallTest, SignedProgramStartsAsItsOwnProcess) {
    const std::string path = Package("Setup.exe", std::string(100000, 'e'));
    Sign(path, secretKey_);
    EXPECT_EQ(Start(path), InstallStart::kStarted);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], std::vector<std::string>{path});
}

TEST_F(PackageInstallTest, SignedArchiveOpensWithTheDesktopOpener) {
    // The upper-case extension also checks that the package kind is recognised without regard to
    // case.
    const std::string path = Package("Setup.RAR", "rar bytes");
    Sign(path, secretKey_);
    EXPECT_EQ(Start(path), InstallStart::kStarted);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], (std::vector<std::string>{"xdg-open", path}));
}

TEST_F(PackageInstallTest, UnsignedOrWronglySignedPackageNeverStarts) {
    const std::string unsigned_ = Package("a.exe", "package a");
    EXPECT_EQ(Start(unsigned_), InstallStart::kNotSigned);

    const std::string otherKey = Package("b.exe", "package b");
    unsigned char otherPublic[crypto_sign_PUBLICKEYBYTES];
    unsigned char otherSecret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPublic, otherSecret);
    Sign(otherKey, otherSecret);
    EXPECT_EQ(Start(otherKey), InstallStart::kNotSigned);

    const std::string changed = Package("c.exe", "package c");
    Sign(changed, secretKey_);
    // Rewrites the signed file with one letter changed and the same length, so only the content
    // can give the mismatch away; the signature of the old body stays beside it.
    Package("c.exe", "package C");
    EXPECT_EQ(Start(changed), InstallStart::kNotSigned);

    const std::string shortSig = Package("d.exe", "package d");
    std::ofstream(shortSig + kSignatureSuffix) << "short";
    EXPECT_EQ(Start(shortSig), InstallStart::kNotSigned);
    EXPECT_TRUE(started_.empty());
}

TEST_F(PackageInstallTest, WithoutPublicKeyNothingStarts) {
    const std::string path = Package("Setup.exe", "e");
    Sign(path, secretKey_);
    std::remove(keyFile_.c_str());
    EXPECT_EQ(Start(path), InstallStart::kNotSigned);
    // StartPackage reports the missing key as kNotSigned like other signature failures; the direct
    // call tells the cause apart.
    EXPECT_EQ(CheckPackageSignature(path, path + kSignatureSuffix, keyFile_),
              SignatureCheck::kNoKey);
    EXPECT_TRUE(started_.empty());
}

TEST_F(PackageInstallTest, OtherKindsAreOnlyKept) {
    const std::string path = Package("Setup.zip", "zip");
    // The signature is valid, so the refusal to run comes from the file kind alone.
    Sign(path, secretKey_);
    EXPECT_EQ(Start(path), InstallStart::kNothingToRun);
    EXPECT_TRUE(started_.empty());
}

TEST_F(PackageInstallTest, RealSpawnStartsTheSignedProgram) {
    const std::string marker = folder_.File("ran");
    const std::string path = Package("Setup.exe", "#!/bin/sh\ntouch '" + marker + "'\n");
    Sign(path, secretKey_);
    // Without the third argument StartPackage uses its own spawner and a real process runs. That
    // process works independently of the test, so the marker file is polled for.
    EXPECT_EQ(StartPackage(path, keyFile_), InstallStart::kStarted);
    EXPECT_TRUE(kvtest::Eventually([&marker] { return kvtest::FileExists(marker); }));
}

}  // namespace package_install_test
