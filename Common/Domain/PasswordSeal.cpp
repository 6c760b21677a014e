/*
 * Seals a password for storage and opens it again with one secret key read from a file.
 * SealPassword creates the key file when it is missing, while UnsealPassword only reads it, since
 * a fresh key could not open anything sealed earlier. Both go through LoadKey, which also
 * initialises libsodium before any of its random or cipher functions run. A sealed value is the
 * prefix followed by base64 of the nonce, the authentication tag and the ciphertext, so it carries
 * all that opening needs except the key.
 */
#include "Common/Domain/PasswordSeal.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "Platform/Win/Paths.h"

namespace {

// Marks a sealed value; the rest is base64 of nonce and ciphertext.
constexpr char kSealPrefix[] = "$kvs1$";
// Leaves out the terminator: 7 array bytes give a prefix of 6 characters.
constexpr size_t kSealPrefixLength = sizeof(kSealPrefix) - 1;
constexpr int kBase64Variant = sodium_base64_VARIANT_ORIGINAL;
constexpr char kKeyFileName[] = "password.key";

// The key, wiped when it goes out of scope.
class SealKey {
public:
    SealKey() = default;
    // sodium_memzero is used because a compiler may drop an ordinary memset on memory that is
    // about to go away. Copying is deleted so that no second copy of the key arises unnoticed.
    ~SealKey() { sodium_memzero(bytes_, sizeof(bytes_)); }
    SealKey(const SealKey&) = delete;
    SealKey& operator=(const SealKey&) = delete;

    unsigned char* data() { return bytes_; }
    const unsigned char* data() const { return bytes_; }
    static constexpr size_t size() { return crypto_secretbox_KEYBYTES; }

private:
    unsigned char bytes_[crypto_secretbox_KEYBYTES] = {};
};

// Loops because read may return fewer bytes than asked. End of file before size bytes counts as
// failure, and an interrupted call is repeated.
bool ReadAll(int fd, unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const unsigned char* buffer, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, buffer + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

enum class KeyFile { kRead, kMissing, kUnusable };

// A key file holds exactly the key's bytes; anything else is refused rather than replaced,
// since replacing it would lose every password sealed under it.
KeyFile ReadKeyFile(const std::string& path, SealKey& key) {
    // O_NOFOLLOW makes a symbolic link at this path fail to open; that counts as unusable, not
    // missing, so no new key is made.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT ? KeyFile::kMissing : KeyFile::kUnusable;
    struct stat info {};
    const bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                    static_cast<size_t>(info.st_size) == SealKey::size() &&
                    ReadAll(fd, key.data(), SealKey::size());
    close(fd);
    return ok ? KeyFile::kRead : KeyFile::kUnusable;
}

// Writes a fresh key beside the final name and links it into place, so that two clients
// starting at once agree on one key and none reads a half-written file.
bool CreateKeyFile(const std::string& path, SealKey& key) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);  // mode 0600
    if (fd < 0) return false;
    randombytes_buf(key.data(), SealKey::size());
    bool ok = fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, key.data(), SealKey::size()) &&
              fsync(fd) == 0;
    // close runs even when an earlier step failed, so the descriptor does not leak, and its own
    // failure also counts.
    ok = close(fd) == 0 && ok;
    // link fails with EEXIST if the name is taken, whereas rename would replace the other client's
    // key. errno has to be read before unlink, which may change it.
    const bool linked = ok && link(temp.c_str(), path.c_str()) == 0;
    const bool lostRace = ok && !linked && errno == EEXIST;
    unlink(temp.c_str());
    if (linked) return true;
    // Another client made the key first: use its one.
    return lostRace && ReadKeyFile(path, key) == KeyFile::kRead;
}

bool LoadKey(bool createMissing, SealKey& key) {
    // sodium_init returns 1 when it has already run, so only a negative result is a failure.
    if (sodium_init() < 0) return false;
    const std::string path = PasswordKeyFilePath();
    if (path.empty()) return false;
    switch (ReadKeyFile(path, key)) {
        case KeyFile::kRead:
            return true;
        case KeyFile::kMissing:
            return createMissing && CreateKeyFile(path, key);
        case KeyFile::kUnusable:
            break;
    }
    return false;
}

bool IsSealed(const std::string& stored) {
    return stored.compare(0, kSealPrefixLength, kSealPrefix) == 0;
}

}  // namespace

std::string PasswordKeyFilePath() {
    const std::string folder = kvwin::GetUserConfigFolder();
    if (folder.empty()) return std::string();
    return folder + "/" + kKeyFileName;
}

bool SealPassword(const char* plain, std::string& stored) {
    if (plain == nullptr) return false;
    const size_t plainLength = std::strlen(plain);
    // An empty password needs no key, so this succeeds even where no key file can be made.
    if (plainLength == 0) {
        stored.clear();
        return true;
    }
    SealKey key;
    if (!LoadKey(true, key)) return false;

    // Layout is 24 bytes of nonce, 16 of tag, then the ciphertext, as long as the password. A
    // 3-character password gives 43 bytes, 60 base64 characters and, with the prefix, 66 stored
    // characters.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                   plainLength);
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain), plainLength, nonce,
                          key.data());

    std::string text(sodium_base64_ENCODED_LEN(box.size(), kBase64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), kBase64Variant);
    // The encoded length includes a terminator, which must not become part of the stored string.
    text.resize(std::strlen(text.c_str()));
    stored = kSealPrefix + text;
    return true;
}

bool UnsealPassword(const std::string& stored, std::string& plain) {
    if (!IsSealed(stored)) {
        plain = stored;  // a legacy plain value
        return true;
    }
    const char* text = stored.c_str() + kSealPrefixLength;
    const size_t textLength = stored.size() - kSealPrefixLength;
    // Too short to hold a nonce and a tag: damaged.
    constexpr size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The encoded length counts a terminator, hence the + 1. The 40 bytes of overhead need 56
    // characters, so a text of 55 or fewer is refused.
    if (textLength + 1 < sodium_base64_ENCODED_LEN(kOverhead, kBase64Variant)) return false;
    std::vector<unsigned char> box(textLength);
    size_t boxLength = 0;
    const char* end = nullptr;
    // Decoding must use up the whole text; trailing characters that are not base64 make the value
    // damaged.
    if (sodium_base642bin(box.data(), box.size(), text, textLength, nullptr, &boxLength, &end,
                          kBase64Variant) != 0 ||
        end != text + textLength || boxLength < kOverhead) {
        return false;
    }
    SealKey key;
    if (!LoadKey(false, key)) return false;

    const unsigned char* nonce = box.data();
    const unsigned char* cipher = nonce + crypto_secretbox_NONCEBYTES;
    const size_t cipherLength = boxLength - crypto_secretbox_NONCEBYTES;
    // One spare byte, so that an empty message still has a buffer.
    std::vector<unsigned char> opened(cipherLength - crypto_secretbox_MACBYTES + 1);
    // The tag is verified here, so a wrong key or altered bytes end in false before plain is
    // touched.
    if (crypto_secretbox_open_easy(opened.data(), cipher, cipherLength, nonce, key.data()) != 0) {
        return false;
    }
    // Drops the spare byte; the opened buffer is then wiped, leaving the password only in plain.
    plain.assign(opened.begin(), opened.end() - 1);
    sodium_memzero(opened.data(), opened.size());
    return true;
}
