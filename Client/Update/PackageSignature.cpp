/*
 * Checks and makes detached package signatures by streaming the file through libsodium's
 * multi-part signing state, so a package of any size needs only one 64 KiB chunk in memory. A
 * check goes through key, signature file and package in that order, and the first step that fails
 * decides the result. Signing shares the hashing step with checking, so both sides feed the same
 * bytes.
 */
#include "Client/Update/PackageSignature.h"

#include <sodium.h>

#include <fstream>
#include <vector>

namespace kvupdate {
namespace {

constexpr size_t kKeyFileLimit = 1024;

bool ReadSmallFile(const std::string& path, size_t limit, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // One byte more than the limit is asked for, so a file that is too long gives itself away:
    // with a limit of 64, a 65-byte file yields got = 65 and is refused instead of being cut to a
    // seemingly right 64.
    std::vector<char> buffer(limit + 1);
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const size_t got = static_cast<size_t>(in.gcount());
    if (got > limit) return false;
    bytes.assign(buffer.data(), got);
    return true;
}

bool ReadPublicKey(const std::string& path, unsigned char key[crypto_sign_PUBLICKEYBYTES]) {
    std::string text;
    if (!ReadSmallFile(path, kKeyFileLimit, text)) return false;
    size_t length = 0;
    const char* end = nullptr;
    // Blanks and line ends between the bytes are skipped, so a key file ending in a newline still
    // parses. Too many digits make the call fail; too few parse but leave length short, which the
    // comparison below catches.
    if (sodium_hex2bin(key, crypto_sign_PUBLICKEYBYTES, text.data(), text.size(), " \r\n\t",
                       &length, &end) != 0) {
        return false;
    }
    return length == crypto_sign_PUBLICKEYBYTES;
}

bool HashFile(const std::string& path, crypto_sign_state& state) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    crypto_sign_init(&state);
    std::vector<char> chunk(64 * 1024);
    // The last read comes up short and ends the loop, but its bytes are still hashed first: 130
    // KiB goes in as 64, 64 and 2 KiB.
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        crypto_sign_update(&state, reinterpret_cast<const unsigned char*>(chunk.data()),
                           static_cast<unsigned long long>(in.gcount()));
    }
    // A read error also ends the loop, but without the eof flag, so a partly read file never
    // counts as hashed.
    return in.eof();
}

}  // namespace

SignatureCheck CheckPackageSignature(const std::string& packagePath,
                                     const std::string& signaturePath,
                                     const std::string& publicKeyPath) {
    if (sodium_init() < 0) return SignatureCheck::kNoKey;
    unsigned char key[crypto_sign_PUBLICKEYBYTES];
    if (!ReadPublicKey(publicKeyPath, key)) return SignatureCheck::kNoKey;
    std::string signature;
    // A longer file already fails the read; the size test catches a shorter or empty one. The
    // verifier takes no length and needs all crypto_sign_BYTES to be there.
    if (!ReadSmallFile(signaturePath, crypto_sign_BYTES, signature) ||
        signature.size() != crypto_sign_BYTES) {
        return SignatureCheck::kNoSignature;
    }
    crypto_sign_state state;
    // A package that cannot be read has no result of its own and counts as invalid.
    if (!HashFile(packagePath, state)) return SignatureCheck::kInvalid;
    std::vector<unsigned char> bytes(signature.begin(), signature.end());
    return crypto_sign_final_verify(&state, bytes.data(), key) == 0 ? SignatureCheck::kValid
                                                                    : SignatureCheck::kInvalid;
}

bool SignPackageFile(const std::string& packagePath, const unsigned char* secretKey,
                     std::string& signature) {
    if (sodium_init() < 0) return false;
    crypto_sign_state state;
    if (!HashFile(packagePath, state)) return false;
    unsigned char bytes[crypto_sign_BYTES];
    if (crypto_sign_final_create(&state, bytes, nullptr, secretKey) != 0) return false;
    signature.assign(reinterpret_cast<const char*>(bytes), sizeof bytes);
    return true;
}

}  // namespace kvupdate
