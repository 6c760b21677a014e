#include "Platform/SipStack/SipStreamFramer.h"

#include <cctype>
#include <cstring>

#include "Platform/SipStack/SipBlank.h"

namespace kvsip {
namespace {

bool NameIs(const char* begin, const char* end, const char* name) {
    size_t len = std::strlen(name);
    if (static_cast<size_t>(end - begin) != len) return false;
    for (size_t i = 0; i < len; ++i) {
        if (std::tolower(static_cast<unsigned char>(begin[i])) != name[i]) return false;
    }
    return true;
}

// Where the line that starts at pos ends, and the length of its line end; npos when the
// buffer does not hold its end yet. CRLF, a bare LF and a bare CR all end a line (a CR at
// the very end may still be followed by its LF).
size_t LineEnd(const std::string& text, size_t pos, size_t* endLength) {
    for (size_t i = pos; i < text.size(); ++i) {
        if (text[i] == '\n') {
            *endLength = 1;
            return i;
        }
        if (text[i] == '\r') {
            if (i + 1 >= text.size()) return std::string::npos;
            *endLength = text[i + 1] == '\n' ? 2 : 1;
            return i;
        }
    }
    return std::string::npos;
}

// The Content-Length of a header block ("Content-Length" or its compact form "l"):
// 0 when absent, -1 when malformed, too large or given twice with different values.
long long ContentLength(const std::string& head) {
    long long found = -2;
    size_t endLength = 0;
    size_t pos = LineEnd(head, 0, &endLength);
    while (pos != std::string::npos && pos + endLength < head.size()) {
        size_t start = pos + endLength;
        size_t end = LineEnd(head, start, &endLength);
        if (end == std::string::npos) {
            // The last line, its end cut off with the empty line after it.
            end = head.size();
            while (end > start && (head[end - 1] == '\r' || head[end - 1] == '\n')) --end;
            endLength = 0;
        }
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
        if (endLength == 0) break;
        pos = end;
    }
    return found == -2 ? 0 : found;
}

// The end of the header block (where its empty line ends); npos while it has not come.
size_t HeadEnd(const std::string& text, size_t* headLength) {
    size_t pos = 0;
    size_t endLength = 0;
    for (;;) {
        size_t end = LineEnd(text, pos, &endLength);
        if (end == std::string::npos) return std::string::npos;
        if (end == pos && pos > 0) {
            *headLength = pos;
            return end + endLength;
        }
        pos = end + endLength;
    }
}

}  // namespace

SipStreamFramer::Result SipStreamFramer::Next(std::string* message) {
    // Blank lines between messages are keep-alives (RFC 5626) and carry nothing.
    size_t skip = 0;
    while (skip < buffer_.size() && (buffer_[skip] == '\r' || buffer_[skip] == '\n')) ++skip;
    if (skip > 0) buffer_.erase(0, skip);
    if (buffer_.empty()) return Result::kNeedMore;

    size_t headLength = 0;
    size_t bodyStart = HeadEnd(buffer_, &headLength);
    if (bodyStart == std::string::npos) {
        return buffer_.size() > kMaxHeaderBytes ? Result::kError : Result::kNeedMore;
    }
    if (headLength > kMaxHeaderBytes) return Result::kError;
    long long bodyLength = ContentLength(buffer_.substr(0, headLength));
    if (bodyLength < 0) return Result::kError;
    size_t total = bodyStart + static_cast<size_t>(bodyLength);
    if (buffer_.size() < total) return Result::kNeedMore;
    message->assign(buffer_, 0, total);
    buffer_.erase(0, total);
    return Result::kMessage;
}

}  // namespace kvsip
