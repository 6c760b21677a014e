#pragma once
// The platform's side of HTTP Digest on REGISTER (MD5, without qop, as the client answers it):
// a fresh nonce per challenge, and a check of the response against the configured password.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace kvtest {

// What an Authorization header carries, quotes removed.
struct DigestCredentials {
    std::string user;
    std::string realm;
    std::string nonce;
    std::string uri;
    std::string response;
    std::string algorithm;  // empty means MD5
};

class DigestAuthenticator {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    enum class Result { kAccepted, kStale, kRejected };

    // A nonce stays usable for `lifetime` after its challenge; the clock is injectable for tests.
    explicit DigestAuthenticator(std::string realm,
                                 std::chrono::seconds lifetime = std::chrono::seconds(300),
                                 Clock clock = nullptr);

    // A WWW-Authenticate value with a new nonce: Digest realm="...", nonce="...", algorithm=MD5
    std::string Challenge();

    // kStale: the nonce is not one of ours or has expired (answer with a new challenge);
    // kRejected: wrong realm, algorithm or response.
    Result Verify(const DigestCredentials& credentials, const std::string& method,
                  const std::string& password) const;

    // The response of RFC 2617 without qop: MD5(HA1 ":" nonce ":" HA2), lower-case hex.
    static std::string Response(const std::string& user, const std::string& realm,
                                const std::string& password, const std::string& nonce,
                                const std::string& method, const std::string& uri);

    const std::string& Realm() const { return realm_; }

private:
    // Bounds the nonces a flood of unanswered challenges can leave behind.
    static constexpr std::size_t kMaxNonces = 1024;

    bool IsLiveNonce(const std::string& nonce) const;

    const std::string realm_;
    const std::chrono::seconds lifetime_;
    const Clock clock_;
    mutable std::mutex mutex_;
    std::map<std::string, std::chrono::steady_clock::time_point> nonces_;  // guarded by mutex_
};

}  // namespace kvtest
