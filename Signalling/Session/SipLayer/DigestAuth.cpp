/*
 * Computes MD5 digest responses and compares them. RegisterDigestResponse is the path for
 * registering peers: it strips the uri, derives HA1 from the credentials, and feeds that with the
 * nonce into DigestCalcResponse. The hashes are built piece by piece through a small wrapper
 * around osip's MD5, and each intermediate hash enters the next one as hex text, not as raw bytes.
 */
#include "Signalling/Session/SipLayer/DigestAuth.h"

#include <osipparser2/osip_md5.h>

#include <cctype>
#include <cstring>

namespace {

// One object serves one hash: Hex finishes the context, so nothing may be added afterwards.
class Md5 {
public:
    Md5() { osip_MD5Init(&ctx_); }
    Md5& Add(const char* text) {
        // A null text adds nothing, so optional fields can be chained without a test. The ":"
        // separators are added by the callers and stay.
        if (text != nullptr) {
            osip_MD5Update(&ctx_, reinterpret_cast<unsigned char*>(const_cast<char*>(text)),
                           static_cast<unsigned int>(std::strlen(text)));
        }
        return *this;
    }
    void Hex(HASHHEX out) {
        HASH digest;
        osip_MD5Final(digest, &ctx_);
        CvtHex(digest, out);
    }

private:
    osip_MD5_CTX ctx_;
};

bool IsQop(const char* qop, const char* name) {
    return qop != nullptr && std::strcmp(qop, name) == 0;
}

}  // namespace

void CvtHex(const HASH bin, HASHHEX hex) {
    static const char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < kHashLength; ++i) {
        // The byte 0xa3 becomes 'a' then '3'.
        hex[i * 2] = kDigits[(bin[i] >> 4) & 0xf];
        hex[i * 2 + 1] = kDigits[bin[i] & 0xf];
    }
    hex[kHashHexLength] = '\0';
}

void DigestCalcHA1(const char* /*algorithm*/, const char* user, const char* realm,
                   const char* password, const char* /*nonce*/, const char* /*cnonce*/,
                   HASHHEX sessionKey) {
    Md5 md5;
    md5.Add(user).Add(":");
    // The separator belongs to the realm: without one the hash covers "user:password", not
    // "user::password".
    if (realm != nullptr) md5.Add(realm).Add(":");
    md5.Add(password).Hex(sessionKey);
}

void DigestCalcResponse(const HASHHEX ha1, const char* nonce, const char* nonceCount,
                        const char* cnonce, const char* qop, int flag, const char* method,
                        const char* digestUri, const HASHHEX entityHash, HASHHEX response) {
    bool withQop = flag == 0 && (IsQop(qop, "auth") || IsQop(qop, "auth-int"));
    HASHHEX ha2;
    Md5 a2;
    a2.Add(method).Add(":").Add(digestUri);
    if (withQop && IsQop(qop, "auth-int")) a2.Add(":").Add(entityHash);
    a2.Hex(ha2);

    Md5 r;
    r.Add(ha1).Add(":").Add(nonce).Add(":");
    // These fields sit between nonce and HA2, so the hashed text is "ha1:nonce:nc:cnonce:qop:ha2"
    // here and "ha1:nonce:ha2" otherwise.
    if (withQop) r.Add(nonceCount).Add(":").Add(cnonce).Add(":").Add(qop).Add(":");
    r.Add(ha2).Hex(response);
}

std::string RegisterDigestResponse(const std::string& realm, const std::string& user,
                                   const std::string& password, const std::string& storedUri,
                                   const std::string& nonce) {
    // The nine characters "sip:a@b" with quotes become the seven inside. The end characters are
    // not examined, so the caller must pass the uri still quoted.
    std::string uri = storedUri.size() > 2 ? storedUri.substr(1, storedUri.size() - 2) : storedUri;
    HASHHEX ha1;
    HASHHEX response;
    DigestCalcHA1("MD5", user.c_str(), realm.c_str(), password.c_str(), nonce.c_str(), nullptr,
                  ha1);
    // The null qop selects the short form, in which nonce count, client nonce and entity hash are
    // not read.
    DigestCalcResponse(ha1, nonce.c_str(), nullptr, nullptr, nullptr, 0, "REGISTER", uri.c_str(),
                       nullptr, response);
    return response;
}

bool SameDigest(const std::string& a, const std::string& b) {
    // Leaving early here reveals only the length, and an MD5 digest has a known 32 digits.
    if (a.size() != b.size()) return false;
    unsigned diff = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        // Equal characters XOR to 0, and OR keeps any difference: 'a' against 'b' leaves 3 in
        // diff, which no later match can clear.
        diff |= static_cast<unsigned>(std::tolower(static_cast<unsigned char>(a[i])) ^
                                      std::tolower(static_cast<unsigned char>(b[i])));
    }
    return diff == 0;
}
