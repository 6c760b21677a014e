#include "Signalling/Codec/BodyLimits.h"

#include <cctype>
#include <cstring>

namespace {

// Character classes of the parser's single-byte reading, in the C locale's terms; bytes
// from 127 up count as letters.
enum : unsigned char { kSpace = 1, kNameStart = 2, kName = 4 };

struct CharClasses {
    unsigned char of[256] = {};
};

constexpr CharClasses MakeClasses() {
    CharClasses classes;
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 127;
        const bool digit = c >= '0' && c <= '9';
        if (c == ' ' || (c >= '\t' && c <= '\r')) classes.of[c] |= kSpace;
        if (letter || c == '_') classes.of[c] |= kNameStart | kName;
        if (digit || c == '-' || c == '.' || c == ':') classes.of[c] |= kName;
    }
    return classes;
}

constexpr CharClasses kClasses = MakeClasses();

// The scanner follows the parser's own reading rules step by step, so that no markup can
// hide a start tag from it (a "/>" inside a quoted value, an end tag inside a comment).
// Where the parser would stop with an error, the scan stops too: nothing after that point
// is ever descended into.
class DepthScanner {
public:
    DepthScanner(const char* text, size_t length, int limit)
        : text_(text), end_(text + strnlen(text, length)), limit_(limit) {}

    int Run() {
        const char* p = text_;
        while (p != nullptr && p < end_ && deepest_ <= limit_) {
            p = static_cast<const char*>(std::memchr(p, '<', end_ - p));
            if (p == nullptr) break;
            p = Markup(p);
        }
        return deepest_;
    }

private:
    static bool Is(char c, unsigned char cls) {
        return (kClasses.of[static_cast<unsigned char>(c)] & cls) != 0;
    }

    bool StartsWith(const char* p, const char* word, size_t length) const {
        return static_cast<size_t>(end_ - p) >= length && std::memcmp(p, word, length) == 0;
    }

    bool StartsWithNoCase(const char* p, const char* word, size_t length) const {
        if (static_cast<size_t>(end_ - p) < length) return false;
        for (size_t i = 0; i < length; ++i) {
            if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
        }
        return true;
    }

    const char* SkipSpace(const char* p) const {
        while (p < end_ && Is(*p, kSpace)) ++p;
        return p;
    }

    // Just past the first occurrence of word at or after p; null when there is none.
    const char* After(const char* p, const char* word, size_t length) const {
        while (p < end_) {
            p = static_cast<const char*>(std::memchr(p, word[0], end_ - p));
            if (p == nullptr) return nullptr;
            if (StartsWith(p, word, length)) return p + length;
            ++p;
        }
        return nullptr;
    }

    const char* Markup(const char* p) {
        if (p + 1 >= end_) return nullptr;
        switch (p[1]) {
            case '/':
                // Either the end of the open element or a parse error: both close the level.
                if (depth_ > 0) --depth_;
                return After(p + 2, ">", 1);
            case '!':
                if (StartsWith(p, "<!--", 4)) return After(p + 4, "-->", 3);
                if (StartsWith(p, "<![CDATA[", 9)) return After(p + 9, "]]>", 3);
                return After(p + 2, ">", 1);
            case '?':
                if (StartsWithNoCase(p, "<?xml", 5)) return Declaration(p + 5);
                return After(p + 2, ">", 1);
            default:
                if (Is(p[1], kNameStart)) return StartTag(p + 1);
                return After(p + 1, ">", 1);
        }
    }

    const char* StartTag(const char* p) {
        if (++depth_ > deepest_) deepest_ = depth_;
        while (p < end_ && Is(*p, kName)) ++p;
        while (true) {
            p = SkipSpace(p);
            if (p >= end_) return nullptr;
            if (*p == '/') {
                if (p + 1 >= end_ || p[1] != '>') return nullptr;
                --depth_;
                return p + 2;
            }
            if (*p == '>') return p + 1;
            p = Attribute(p);
            if (p == nullptr) return nullptr;
        }
    }

    // name = value, the value quoted or up to a blank, '/' or '>'; null on what the parser
    // refuses.
    const char* Attribute(const char* p) const {
        if (!Is(*p, kNameStart)) return nullptr;
        while (p < end_ && Is(*p, kName)) ++p;
        p = SkipSpace(p);
        if (p >= end_ || *p != '=') return nullptr;
        p = SkipSpace(p + 1);
        if (p >= end_) return nullptr;
        if (*p == '"' || *p == '\'') {
            const char* close = static_cast<const char*>(std::memchr(p + 1, *p, end_ - p - 1));
            return close != nullptr ? close + 1 : nullptr;
        }
        while (p < end_ && !Is(*p, kSpace) && *p != '/' && *p != '>') {
            if (*p == '"' || *p == '\'') return nullptr;
            ++p;
        }
        return p;
    }

    // The declaration ends at its first '>' outside the values of its three attributes.
    const char* Declaration(const char* p) const {
        while (p < end_) {
            if (*p == '>') return p + 1;
            p = SkipSpace(p);
            if (StartsWithNoCase(p, "version", 7) || StartsWithNoCase(p, "encoding", 8) ||
                StartsWithNoCase(p, "standalone", 10)) {
                p = Attribute(p);
                if (p == nullptr) return nullptr;
            } else {
                while (p < end_ && *p != '>' && !Is(*p, kSpace)) ++p;
            }
        }
        return nullptr;
    }

    const char* text_;
    const char* end_;
    int limit_;
    int depth_ = 0;
    int deepest_ = 0;
};

}  // namespace

int MessageBodyDepth(const char* text, size_t length, int limit) {
    if (text == nullptr) return 0;
    return DepthScanner(text, length, limit).Run();
}

bool IsBodyWithinLimits(const std::string& body) {
    if (body.size() > kMaxMessageBodySize) return false;
    return MessageBodyDepth(body.data(), body.size(), kMaxMessageBodyDepth) <=
           kMaxMessageBodyDepth;
}
