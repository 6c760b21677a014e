#pragma once
// The nonces of our digest challenges: a fresh random one per challenge, kept for the peer
// it was sent to until it expires. Any thread may use it.
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class DigestNonceStore {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::seconds kDefaultLifetime{600};
    // Peers remembered at most; the oldest challenge goes first beyond it, so that a flood
    // of REGISTERs from forged sources cannot grow the table without end.
    static constexpr size_t kMaxPeers = 4096;
    static constexpr size_t kNonceDigits = 16;

    explicit DigestNonceStore(std::chrono::seconds lifetime = kDefaultLifetime,
                              Clock clock = &std::chrono::steady_clock::now);

    // A fresh nonce of 16 lower-case hex digits for the peer, replacing its previous one.
    std::string Issue(const std::string& peer);
    // Whether the nonce is the one the peer was last challenged with and has not expired.
    bool IsCurrent(const std::string& peer, const std::string& nonce) const;
    // IsCurrent, and the nonce is used up: a repeated request with it is challenged again.
    bool Take(const std::string& peer, const std::string& nonce);
    void Forget(const std::string& peer);

private:
    struct Entry {
        std::string nonce;
        std::chrono::steady_clock::time_point issued;
    };
    void DropExpired(std::chrono::steady_clock::time_point now);
    // The peer's entry when the nonce is its current one, else the end; mutex_ held.
    std::map<std::string, Entry>::const_iterator FindCurrent(
        const std::string& peer, const std::string& nonce,
        std::chrono::steady_clock::time_point now) const;

    const std::chrono::seconds lifetime_;
    const Clock clock_;
    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;  // guarded by mutex_
};

// Whether a peer's Authorization answers our challenge: its realm is ours, its nonce is the
// one we gave that peer and still current, and its response is the one computed for the
// password. The realm and nonce may come with their quotes.
bool CheckRegisterAuthorization(const DigestNonceStore& nonces, const std::string& peer,
                                const std::string& ourRealm, const std::string& user,
                                const std::string& password, const std::string& storedUri,
                                const std::string& realm, const std::string& nonce,
                                const std::string& response);
