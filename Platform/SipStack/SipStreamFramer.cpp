#include "Platform/SipStack/SipStreamFramer.h"

#include <cctype>
#include <cstring>

namespace kvsip {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NameIs(const char* begin, const char* end, const char* name) {
    size_t len = std::strlen(name);
    if (static_cast<size_t>(end - begin) != len) return false;
    for (size_t i = 0; i < len; ++i) {
        if (std::tolower(static_cast<unsigned char>(begin[i])) != name[i]) return false;
    }
    return true;
}

// The Content-Length of a header block ("Content-Length" or its compact form "l"):
// 0 when absent, -1 when malformed, too large or given twice with different values.
long long ContentLength(const std::string& head) {
    long long found = -2;
    size_t pos = head.find("\r\n");
    while (pos != std::string::npos && pos + 2 < head.size()) {
        size_t start = pos + 2;
        size_t end = head.find("\r\n", start);
        if (end == std::string::npos) end = head.size();
        const char* line = head.data() + start;
        const char* lineEnd = head.data() + end;
        const char* colon = static_cast<const char*>(std::memchr(line, ':', lineEnd - line));
        if (colon != nullptr) {
            const char* nameEnd = colon;
            while (nameEnd > line && IsBlank(nameEnd[-1])) --nameEnd;
            if (NameIs(line, nameEnd, "content-length") || NameIs(line, nameEnd, "l")) {
                const char* v = colon + 1;
                while (v < lineEnd && IsBlank(*v)) ++v;
                const char* vEnd = lineEnd;
                while (vEnd > v && IsBlank(vEnd[-1])) --vEnd;
                if (v == vEnd) return -1;
                long long value = 0;
                for (const char* c = v; c < vEnd; ++c) {
                    if (!std::isdigit(static_cast<unsigned char>(*c))) return -1;
                    value = value * 10 + (*c - '0');
                    if (value > static_cast<long long>(SipStreamFramer::kMaxBodyBytes)) return -1;
                }
                if (found >= 0 && found != value) return -1;
                found = value;
            }
        }
        pos = end;
    }
    return found == -2 ? 0 : found;
}

}  // namespace

SipStreamFramer::Result SipStreamFramer::Next(std::string* message) {
    // Blank lines between messages are keep-alives (RFC 5626) and carry nothing.
    size_t skip = 0;
    while (skip < buffer_.size() && (buffer_[skip] == '\r' || buffer_[skip] == '\n')) ++skip;
    if (skip > 0) buffer_.erase(0, skip);
    if (buffer_.empty()) return Result::kNeedMore;

    size_t headEnd = buffer_.find("\r\n\r\n");
    if (headEnd == std::string::npos) {
        return buffer_.size() > kMaxHeaderBytes ? Result::kError : Result::kNeedMore;
    }
    if (headEnd > kMaxHeaderBytes) return Result::kError;
    long long bodyLength = ContentLength(buffer_.substr(0, headEnd));
    if (bodyLength < 0) return Result::kError;
    size_t total = headEnd + 4 + static_cast<size_t>(bodyLength);
    if (buffer_.size() < total) return Result::kNeedMore;
    message->assign(buffer_, 0, total);
    buffer_.erase(0, total);
    return Result::kMessage;
}

}  // namespace kvsip
