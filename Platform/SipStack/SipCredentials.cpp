/*
 * Keeps a list of digest logins and answers SIP authentication challenges with them. Authorize
 * walks the challenges in a response, picks a login by realm, has the digest value computed over
 * the request's method and URI, and attaches it to that request. The method and request URI must
 * therefore be final before Authorize runs, since changing either afterwards invalidates the
 * digest. The login list is the only state; answering a challenge leaves it unchanged.
 */
#include "Platform/SipStack/SipCredentials.h"

#include <osipparser2/osip_md5.h>
#include <osipparser2/osip_parser.h>
#include <osipparser2/osip_port.h>

#include <cstring>

#include "Platform/SipStack/SipMessageFactory.h"

namespace kvsip {
namespace {

// A hit followed by '-' is skipped as a longer token. With "auth-int,auth" the hit at 0 ends at
// the '-' at 4, the search resumes there, and the hit at 9 runs to the end, giving true.
bool HasAuthQop(const std::string& options) {
    // qop="auth,auth-int": we speak "auth" only.
    size_t pos = 0;
    while ((pos = options.find("auth", pos)) != std::string::npos) {
        size_t end = pos + 4;
        if (end >= options.size() || options[end] != '-') return true;
        pos = end;
    }
    return false;
}

}  // namespace

// The digits must be lowercase because this text is itself hashed again as part of the response;
// byte 0xAF becomes "af".
std::string SipCredentials::Md5Hex(const std::string& text) {
    osip_MD5_CTX ctx;
    unsigned char digest[16];
    osip_MD5Init(&ctx);
    osip_MD5Update(&ctx, reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())),
                   static_cast<unsigned int>(text.size()));
    osip_MD5Final(digest, &ctx);
    static const char kHex[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 15];
    }
    return hex;
}

// Removes one surrounding pair of quotes, so values are hashed bare and Answer can add its own
// quotes. Null becomes an empty string, and a lone quote stays as it is.
std::string SipCredentials::Unquote(const char* text) {
    if (text == nullptr) return "";
    std::string s(text);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

int SipCredentials::Add(const char* username, const char* userid, const char* password,
                        const char* ha1, const char* realm) {
    // A password is required even when ha1 is given, though it may be empty.
    if (username == nullptr || username[0] == '\0' || password == nullptr) return OSIP_BADPARAMETER;
    Entry e;
    e.username = username;
    e.userid = userid != nullptr && userid[0] != '\0' ? userid : username;
    e.password = password;
    e.ha1 = ha1 != nullptr ? ha1 : "";
    e.realm = Unquote(realm);
    // Entries are appended without a duplicate check, so for equal realms the one added first wins
    // in Match.
    entries_.push_back(std::move(e));
    return OSIP_SUCCESS;
}

// The exact pass runs first so that an entry without a realm serves only as a fallback, wherever
// it sits in the list. The pointer refers into entries_ and must not be held across an Add.
const SipCredentials::Entry* SipCredentials::Match(const std::string& realm) const {
    for (const Entry& e : entries_) {
        if (e.realm == realm) return &e;
    }
    for (const Entry& e : entries_) {
        if (e.realm.empty()) return &e;
    }
    return nullptr;
}

std::string SipCredentials::Answer(const Entry& entry, const char* method, const std::string& uri,
                                   const std::string& realm, const std::string& nonce,
                                   const std::string& opaque, const std::string& algorithm,
                                   const std::string& qopOptions) const {
    // A stored ha1 takes precedence over the password and is used whatever realm the challenge
    // names.
    std::string ha1 =
        !entry.ha1.empty() ? entry.ha1 : Md5Hex(entry.userid + ":" + realm + ":" + entry.password);
    std::string ha2 = Md5Hex(std::string(method) + ":" + uri);
    std::string header = "Digest username=\"" + entry.userid + "\", realm=\"" + realm +
                         "\", nonce=\"" + nonce + "\", uri=\"" + uri + "\"";
    std::string response;
    if (HasAuthQop(qopOptions)) {
        std::string cnonce = SipMessageFactory::RandomHex(16);
        // The count can stay at 1 because each answer draws a new cnonce.
        const std::string nc = "00000001";
        response = Md5Hex(ha1 + ":" + nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2);
        header +=
            ", response=\"" + response + "\", cnonce=\"" + cnonce + "\", nc=" + nc + ", qop=auth";
    } else {
        // Without an "auth" offer the older form applies, with no cnonce or count in the hash.
        response = Md5Hex(ha1 + ":" + nonce + ":" + ha2);
        header += ", response=\"" + response + "\"";
    }
    header += ", algorithm=" + (algorithm.empty() ? std::string("MD5") : algorithm);
    if (!opaque.empty()) header += ", opaque=\"" + opaque + "\"";
    return header;
}

// Returns the number of headers added; 0 means that no challenge could be answered.
int SipCredentials::Authorize(osip_message_t* request, const osip_message_t* challenge) const {
    if (request == nullptr || challenge == nullptr || request->sip_method == nullptr) return 0;
    std::string uri = SipMessageFactory::UriText(request->req_uri);
    int added = 0;
    for (int proxy = 0; proxy < 2; ++proxy) {
        // Proxy challenges are answered in a different header from those of the end server, so the
        // pass number selects both the list and the setter.
        const osip_list_t* list =
            proxy ? &challenge->proxy_authenticates : &challenge->www_authenticates;
        for (int i = 0; i < osip_list_size(list); ++i) {
            auto* w = static_cast<osip_www_authenticate_t*>(osip_list_get(list, i));
            if (w == nullptr || w->auth_type == nullptr ||
                osip_strcasecmp(w->auth_type, "Digest") != 0) {
                continue;
            }
            std::string algorithm = Unquote(w->algorithm);
            // Only MD5; MD5-sess and the others would need what we do not keep.
            if (!algorithm.empty() && osip_strcasecmp(algorithm.c_str(), "MD5") != 0) continue;
            std::string realm = Unquote(w->realm);
            const Entry* entry = Match(realm);
            if (entry == nullptr) continue;
            std::string value = Answer(*entry, request->sip_method, uri, realm, Unquote(w->nonce),
                                       Unquote(w->opaque), algorithm, Unquote(w->qop_options));
            int r = proxy ? osip_message_set_proxy_authorization(request, value.c_str())
                          : osip_message_set_authorization(request, value.c_str());
            if (r == 0) ++added;
        }
    }
    // oSIP may reuse text it has already serialised, so the message is marked as changed to get
    // the new headers sent.
    if (added > 0) osip_message_force_update(request);
    return added;
}

}  // namespace kvsip
