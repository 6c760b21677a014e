#pragma once
// The authentication information of a stack context, and the Digest answer (RFC 2617) to a
// challenge with it.
#include <osipparser2/osip_message.h>

#include <string>
#include <vector>

namespace kvsip {

class SipCredentials {
public:
    // ha1, when given, replaces the hash of user, realm and password. An empty or null realm
    // answers any challenge. 0, or OSIP_BADPARAMETER without username or password.
    int Add(const char* username, const char* userid, const char* password, const char* ha1,
            const char* realm);
    void Clear() { entries_.clear(); }

    // Adds an Authorization (401) or Proxy-Authorization (407) header to the request for
    // each challenge of the answer that an entry can meet; the number added.
    int Authorize(osip_message_t* request, const osip_message_t* challenge) const;

    // hex(MD5(text)), lower case.
    static std::string Md5Hex(const std::string& text);
    static std::string Unquote(const char* text);

private:
    struct Entry {
        std::string username;
        std::string userid;
        std::string password;
        std::string ha1;
        std::string realm;  // without quotes
    };
    const Entry* Match(const std::string& realm) const;
    std::string Answer(const Entry& entry, const char* method, const std::string& uri,
                       const std::string& realm, const std::string& nonce,
                       const std::string& opaque, const std::string& algorithm,
                       const std::string& qopOptions) const;

    std::vector<Entry> entries_;
};

}  // namespace kvsip
