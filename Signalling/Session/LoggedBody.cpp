/*
 * Cuts password elements out of a body by plain text search, so a malformed or truncated body is
 * handled as well.
 */
#include "Signalling/Session/LoggedBody.h"

namespace SOKEL_LIB {
namespace {

constexpr const char kOpenTag[] = "<Password";
constexpr const char kCloseTag[] = "</Password>";

// "<Password" starts the element only when the name ends there ("<PasswordHint" is another).
bool EndsName(char c) {
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string WithoutPasswords(std::string body) {
    const size_t openLength = sizeof(kOpenTag) - 1;
    size_t from = 0;
    while ((from = body.find(kOpenTag, from)) != std::string::npos) {
        size_t after = from + openLength;
        if (after < body.size() && !EndsName(body[after])) {
            from = after;
            continue;
        }
        size_t tagEnd = body.find('>', after);
        if (tagEnd == std::string::npos) {
            body.erase(from);
            break;
        }
        size_t end = tagEnd + 1;
        // A self-closing element ends at its own tag; searching on for a closing tag would swallow
        // the text after it.
        if (body[tagEnd - 1] != '/') {
            size_t close = body.find(kCloseTag, end);
            end = close == std::string::npos ? body.size() : close + sizeof(kCloseTag) - 1;
        }
        // The search position stays put, because the erase moves the following text there and
        // another password element may come next.
        body.erase(from, end - from);
    }
    return body;
}

}  // namespace SOKEL_LIB
