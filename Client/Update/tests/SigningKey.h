#pragma once
// A release key made for one test: its public half written where a program folder keeps it,
// and detached signatures of packages made with its secret half.
#include <gtest/gtest.h>
#include <sodium.h>

#include <fstream>
#include <string>

#include "Client/Update/PackageSignature.h"

namespace kvupdatetest {

class SigningKey {
public:
    SigningKey() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey_, secretKey_);
    }
    // "update_sign.pub" in the folder.
    void Publish(const std::string& folder) const {
        char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
        sodium_bin2hex(hex, sizeof hex, publicKey_, sizeof publicKey_);
        std::ofstream(folder + "/" + kvupdate::kPublicKeyFile) << hex << "\n";
    }
    // "<package>.sig" beside it.
    void Sign(const std::string& package) const {
        std::string signature;
        ASSERT_TRUE(kvupdate::SignPackageFile(package, secretKey_, signature));
        std::ofstream(package + kvupdate::kSignatureSuffix, std::ios::binary) << signature;
    }

private:
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey_[crypto_sign_SECRETKEYBYTES];
};

}  // namespace kvupdatetest
