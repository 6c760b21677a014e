/*
 * Issues nonces and checks digest responses against them. Challenge records a random nonce with
 * its time of issue, and Verify first looks that nonce up, then checks realm, URI and algorithm,
 * and last computes the expected response and compares it. The nonce table is the only state that
 * changes, and it is touched only under the mutex, so challenges and checks may come from
 * different threads.
 */
#include "Testing/Platform/DigestAuthenticator.h"

#include <sofia-sip/su_md5.h>

#include <cctype>
#include <iterator>
#include <random>

namespace kvtest {
namespace {

// The buffer has one character more than the 32 digits for the terminating zero, which the
// returned string leaves out.
std::string Md5Hex(const std::string& text) {
    su_md5_t context;
    su_md5_init(&context);
    su_md5_update(&context, text.data(), text.size());
    char hex[2 * SU_MD5_DIGEST_SIZE + 1];
    su_md5_hexdigest(&context, hex);
    return std::string(hex, 2 * SU_MD5_DIGEST_SIZE);
}

// Each byte gives two digits, high half first: 0xA7 becomes "a7", so 16 bytes make 32 characters.
std::string RandomHex(std::size_t bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string text;
    for (std::size_t i = 0; i < bytes; ++i) {
        const unsigned value = device() & 0xFF;
        text += kDigits[value >> 4];
        text += kDigits[value & 0x0F];
    }
    return text;
}

// Compares in time that does not depend on where the texts differ.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The XOR is zero only for equal characters, and the OR keeps any difference found, so the
        // loop runs to the end in every case.
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative values, which a plain char
        // can hold.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// An empty clock is replaced by the steady clock, since calling an empty std::function would
// throw.
DigestAuthenticator::DigestAuthenticator(std::string realm, std::chrono::seconds lifetime,
                                         Clock clock)
    : realm_(std::move(realm)),
      lifetime_(lifetime),
      clock_(clock ? std::move(clock) : Clock([] { return std::chrono::steady_clock::now(); })) {}

std::string DigestAuthenticator::Challenge() {
    const std::string nonce = RandomHex(16);
    const auto now = clock_();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Expired nonces go first, so that a live one is given up only when the table is still
        // full.
        for (auto it = nonces_.begin(); it != nonces_.end();) {
            it = now - it->second > lifetime_ ? nonces_.erase(it) : std::next(it);
        }
        if (nonces_.size() >= kMaxNonces) {
            // The map is ordered by nonce text, not by age, so the oldest entry has to be searched
            // for. Removing one keeps the table at kMaxNonces after the insertion.
            auto oldest = nonces_.begin();
            for (auto it = nonces_.begin(); it != nonces_.end(); ++it) {
                if (it->second < oldest->second) {
                    oldest = it;
                }
            }
            nonces_.erase(oldest);
        }
        nonces_[nonce] = now;
    }
    return "Digest realm=\"" + realm_ + "\", nonce=\"" + nonce + "\", algorithm=MD5";
}

bool DigestAuthenticator::IsLiveNonce(const std::string& nonce) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = nonces_.find(nonce);
    // A nonce exactly as old as the lifetime still counts, matching the strict comparison with
    // which Challenge removes entries.
    return it != nonces_.end() && clock_() - it->second <= lifetime_;
}

DigestAuthenticator::Result DigestAuthenticator::Verify(const DigestCredentials& credentials,
                                                        const std::string& method,
                                                        const std::string& password) const {
    // Comes before the other checks, so an expired nonce yields kStale even when the password is
    // wrong too.
    if (!IsLiveNonce(credentials.nonce)) {
        return Result::kStale;
    }
    if (credentials.realm != realm_ || credentials.uri.empty() ||
        (!credentials.algorithm.empty() && !EqualsIgnoringCase(credentials.algorithm, "MD5"))) {
        return Result::kRejected;
    }
    const std::string expected =
        Response(credentials.user, realm_, password, credentials.nonce, method, credentials.uri);
    // The expected digest is in lower case, so a client that sends upper-case digits is matched as
    // well.
    std::string given = credentials.response;
    for (char& c : given) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return SameText(expected, given) ? Result::kAccepted : Result::kRejected;
}

std::string DigestAuthenticator::Response(const std::string& user, const std::string& realm,
                                          const std::string& password, const std::string& nonce,
                                          const std::string& method, const std::string& uri) {
    const std::string ha1 = Md5Hex(user + ":" + realm + ":" + password);
    const std::string ha2 = Md5Hex(method + ":" + uri);
    return Md5Hex(ha1 + ":" + nonce + ":" + ha2);
}

}  // namespace kvtest
