#pragma once
// HTTP Digest (RFC 2617, MD5) as peers that register with us use it: the challenge carries
// the server's name as realm and a nonce of our own; the expected answer is computed here.
#include <string>

constexpr int kHashLength = 16;
constexpr int kHashHexLength = 32;
typedef unsigned char HASH[kHashLength];
typedef char HASHHEX[kHashHexLength + 1];

// The longest Authorization uri the sessions keep (their field holds 100 bytes); a longer
// one is refused, never cut.
constexpr size_t kMaxDigestUriLength = 99;

// Each byte as two lower-case hex digits, high nibble first, then a terminator.
void CvtHex(const HASH bin, HASHHEX hex);

// HA1 = MD5(user ":" realm ":" password); without a realm, realm and its ':' are left out.
// Only the plain form: the algorithm, nonce and client nonce are not read.
void DigestCalcHA1(const char* algorithm, const char* user, const char* realm, const char* password,
                   const char* nonce, const char* cnonce, HASHHEX sessionKey);

// The request digest. With qop "auth" or "auth-int" (and flag 0) the RFC 2617 form over
// HA1, nonce, nonce count, client nonce, qop and HA2 ("auth-int" adds the entity hash to
// HA2); any other qop, or a non-zero flag, gives the RFC 2069 form MD5(HA1 ":" nonce ":" HA2).
void DigestCalcResponse(const HASHHEX ha1, const char* nonce, const char* nonceCount,
                        const char* cnonce, const char* qop, int flag, const char* method,
                        const char* digestUri, const HASHHEX entityHash, HASHHEX response);

// The response a peer's REGISTER must carry (RFC 2069 form, method REGISTER). The uri is
// the Authorization's uri as received: longer than 2 characters, its first and last
// characters (the quotes) are removed.
std::string RegisterDigestResponse(const std::string& realm, const std::string& user,
                                   const std::string& password, const std::string& storedUri,
                                   const std::string& nonce);

// Whether two hex digests are equal without regard to case. The comparison does not stop at
// the first difference, so that the time taken tells nothing about how much of a guessed
// response was right.
bool SameDigest(const std::string& a, const std::string& b);
