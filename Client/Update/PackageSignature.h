#pragma once
// Detached signatures of installation packages: Ed25519 over the whole file (libsodium's
// multi-part crypto_sign), 64 raw bytes in "<package>.sig". The public key is a file of 64
// hex digits in the program folder; the private key never leaves the release machine.
#include <string>

namespace kvupdate {

constexpr const char* kPublicKeyFile = "update_sign.pub";
constexpr const char* kSignatureSuffix = ".sig";

enum class SignatureCheck {
    kValid,
    kNoKey,        // no readable public key
    kNoSignature,  // no signature file of the right size
    kInvalid,      // the signature does not match the package and the key
};

SignatureCheck CheckPackageSignature(const std::string& packagePath,
                                     const std::string& signaturePath,
                                     const std::string& publicKeyPath);

// The signature of a file under a 64-byte secret key (release tools and tests); false when
// the file cannot be read.
bool SignPackageFile(const std::string& packagePath, const unsigned char* secretKey,
                     std::string& signature);

}  // namespace kvupdate
