/*
 * Issues random nonces, one current nonce per peer, and checks a REGISTER against them. Issue
 * stores the nonce with its time. IsCurrent and Take share one lookup and differ only in whether
 * the nonce survives a match. CheckRegisterAuthorization combines that lookup with the digest
 * computed for the password. Expiry is judged at lookup, so old entries may stay in the table
 * until a new peer needs room.
 */
#include "Signalling/Session/SipLayer/DigestNonceStore.h"

#include <sys/random.h>

#include <cstdint>
#include <random>

#include "Signalling/Session/SipLayer/DigestAuth.h"

namespace {

std::string Unquote(const std::string& text) {
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::string RandomHex(size_t digits) {
    static const char kHex[] = "0123456789abcdef";
    // Two digits per byte, rounded up: 16 digits take 8 bytes, 5 digits take 3 with the last low
    // nibble unused.
    std::string bytes((digits + 1) / 2, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        // getrandom may deliver fewer bytes than asked, so the loop continues from where it
        // stopped.
        ssize_t n = getrandom(&bytes[got], bytes.size() - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    if (got < bytes.size()) {
        std::random_device device;  // the kernel's generator as well, through another door
        // Refills the whole buffer, including bytes already received, so no zero bytes from its
        // creation remain.
        for (char& b : bytes) b = static_cast<char>(device());
    }
    std::string text;
    for (size_t i = 0; i < digits; ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i / 2]);
        text.push_back(kHex[i % 2 == 0 ? b >> 4 : b & 0xf]);
    }
    return text;
}

}  // namespace

DigestNonceStore::DigestNonceStore(std::chrono::seconds lifetime, Clock clock)
    : lifetime_(lifetime), clock_(std::move(clock)) {}

void DigestNonceStore::DropExpired(std::chrono::steady_clock::time_point now) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An entry expires at exactly lifetime_, the same boundary FindCurrent uses with its
        // strict "less than".
        it = now - it->second.issued >= lifetime_ ? entries_.erase(it) : std::next(it);
    }
}

std::string DigestNonceStore::Issue(const std::string& peer) {
    std::string nonce = RandomHex(kNonceDigits);
    auto now = clock_();
    std::lock_guard<std::mutex> lock(mutex_);
    // Only an unknown peer can make the table grow, since a known one overwrites its entry.
    // Expired entries go first, and the scan for the oldest runs only if the table is still full.
    if (entries_.size() >= kMaxPeers && entries_.find(peer) == entries_.end()) {
        DropExpired(now);
        if (entries_.size() >= kMaxPeers) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->second.issued < oldest->second.issued) oldest = it;
            }
            entries_.erase(oldest);
        }
    }
    entries_[peer] = Entry{nonce, now};
    return nonce;
}

// An empty nonce never matches. The iterator is usable only while the caller still holds mutex_,
// as another thread may erase the entry.
std::map<std::string, DigestNonceStore::Entry>::const_iterator DigestNonceStore::FindCurrent(
    const std::string& peer, const std::string& nonce,
    std::chrono::steady_clock::time_point now) const {
    auto it = entries_.find(peer);
    bool current = it != entries_.end() && !nonce.empty() && it->second.nonce == nonce &&
                   now - it->second.issued < lifetime_;
    return current ? it : entries_.end();
}

bool DigestNonceStore::IsCurrent(const std::string& peer, const std::string& nonce) const {
    auto now = clock_();
    std::lock_guard<std::mutex> lock(mutex_);
    return FindCurrent(peer, nonce, now) != entries_.end();
}

// Lookup and erase happen under one lock, so when two threads present the same nonce only one gets
// true.
bool DigestNonceStore::Take(const std::string& peer, const std::string& nonce) {
    auto now = clock_();
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = FindCurrent(peer, nonce, now);
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void DigestNonceStore::Forget(const std::string& peer) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(peer);
}

// Uses IsCurrent and not Take, so a success leaves the nonce valid. A caller that wants it used
// once must call Take itself.
bool CheckRegisterAuthorization(const DigestNonceStore& nonces, const std::string& peer,
                                const std::string& ourRealm, const std::string& user,
                                const std::string& password, const std::string& storedUri,
                                const std::string& realm, const std::string& nonce,
                                const std::string& response) {
    std::string bareNonce = Unquote(nonce);
    if (Unquote(realm) != ourRealm || !nonces.IsCurrent(peer, bareNonce)) return false;
    // The length is measured on the uri as received, so any quotes count towards the limit.
    if (storedUri.size() > kMaxDigestUriLength) return false;
    // Computed from our own realm and the unquoted nonce, the form in which Issue stored it, while
    // the uri is handed on with its quotes for RegisterDigestResponse to remove.
    std::string expected = RegisterDigestResponse(ourRealm, user, password, storedUri, bareNonce);
    return SameDigest(expected, Unquote(response));
}
