#include "Platform/SipStack/SipMessageReader.h"

#include <osipparser2/osip_parser.h>
#include <osipparser2/osip_port.h>

#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/SipStack/SipBlank.h"

namespace kvsip {
namespace {

constexpr const char* kKnownMethods[] = {"INVITE",    "ACK",     "CANCEL",  "BYE",
                                         "REGISTER",  "OPTIONS", "MESSAGE", "NOTIFY",
                                         "SUBSCRIBE", "INFO",    "DO"};
constexpr size_t kMaxDigits = 10;  // 4294967295

std::string_view Trim(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

bool NameIs(std::string_view name, const char* wanted) {
    size_t length = std::strlen(wanted);
    return name.size() == length && osip_strncasecmp(name.data(), wanted, length) == 0;
}

// delta-seconds and Content-Length: digits only, at most 2^32-1. -1 when not.
long long Number(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.empty() || t.size() > kMaxDigits) return -1;
    unsigned long long value = 0;
    for (char c : t) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value > SipMessageReader::kMaxDeltaSeconds ? -1 : static_cast<long long>(value);
}

// The lines of a header block, one after another in one text, each found by its span.
struct HeadLines {
    std::string text;
    std::vector<std::pair<size_t, size_t>> spans;  // start and length in text

    std::string_view Line(size_t i) const {
        return std::string_view(text).substr(spans[i].first, spans[i].second);
    }
};

// The bytes copied as they stand, in runs: neither a line end, a control character, a
// quote nor an escape.
struct PlainHeadBytes {
    bool plain[256] = {};
    constexpr PlainHeadBytes() {
        for (int u = 0x20; u < 0x100; ++u) plain[u] = u != 0x7f && u != '"' && u != '\\';
        plain[static_cast<unsigned char>('\t')] = true;
    }
};
constexpr PlainHeadBytes kPlainHeadBytes;

bool IsPlainHeadCharacter(char c) { return kPlainHeadBytes.plain[static_cast<unsigned char>(c)]; }

// The header block as lines whatever the peer ended them with; a control character
// escaped inside a quoted string becomes '?', any other one a space (and a 400). Returns
// where the body starts; size when the head has no blank line after it.
size_t NormaliseHead(const char* data, size_t size, HeadLines* head, bool* badCharacter) {
    std::string& text = head->text;
    text.reserve(size);
    head->spans.reserve(16);
    size_t lineStart = 0;
    bool inQuote = false;
    bool escaped = false;
    size_t i = 0;
    // Line ends before the start line are keep-alives and carry nothing.
    while (i < size && (data[i] == '\r' || data[i] == '\n')) ++i;
    while (i < size) {
        char c = data[i];
        if (!escaped && IsPlainHeadCharacter(c)) {
            size_t end = i + 1;
            while (end < size && IsPlainHeadCharacter(data[end])) ++end;
            text.append(data + i, end - i);
            i = end;
            continue;
        }
        if (c == '\r' || c == '\n') {
            size_t next = i + 1;
            if (c == '\r' && next < size && data[next] == '\n') ++next;
            if (text.size() == lineStart) return next;  // the blank line ends the head
            head->spans.emplace_back(lineStart, text.size() - lineStart);
            lineStart = text.size();
            // A folded line continues the header and its quoted string.
            if (next >= size || !IsBlank(data[next])) inQuote = escaped = false;
            i = next;
            continue;
        }
        auto u = static_cast<unsigned char>(c);
        bool control = (u < 0x20 && c != '\t') || u == 0x7f;
        if (escaped) {
            escaped = false;
            text += control ? '?' : c;
        } else if (control) {
            text += ' ';
            *badCharacter = true;
        } else {
            if (inQuote && c == '\\') escaped = true;
            if (c == '"') inQuote = !inQuote;
            text += c;
        }
        ++i;
    }
    if (text.size() != lineStart) head->spans.emplace_back(lineStart, text.size() - lineStart);
    return size;
}

bool IsComplete(const osip_message_t* m) {
    if (m == nullptr || m->call_id == nullptr || m->cseq == nullptr || m->cseq->method == nullptr ||
        m->cseq->number == nullptr || m->from == nullptr || m->to == nullptr ||
        osip_list_size(&m->vias) < 1) {
        return false;
    }
    if (m->status_code != 0) return m->sip_version != nullptr;
    return m->sip_method != nullptr && m->req_uri != nullptr && m->sip_version != nullptr &&
           std::strcmp(m->sip_method, m->cseq->method) == 0;
}

bool ContactExpiresValid(const osip_message_t* m) {
    for (int i = 0; i < osip_list_size(&m->contacts); ++i) {
        auto* contact = static_cast<osip_contact_t*>(osip_list_get(&m->contacts, i));
        osip_generic_param_t* p = nullptr;
        if (contact == nullptr ||
            osip_generic_param_get_byname(&contact->gen_params, const_cast<char*>("expires"), &p) !=
                0 ||
            p == nullptr) {
            continue;
        }
        if (p->gvalue == nullptr || Number(p->gvalue) < 0) return false;
    }
    return true;
}

std::string RequiredTags(const osip_message_t* m) {
    std::string tags;
    osip_header_t* h = nullptr;
    for (int pos = 0; (pos = osip_message_header_get_byname(m, "require", pos, &h)) >= 0; ++pos) {
        if (h == nullptr || h->hvalue == nullptr) continue;
        std::string_view value = Trim(h->hvalue);
        if (value.empty()) continue;
        if (!tags.empty()) tags += ", ";
        tags += value;
    }
    return tags;
}

}  // namespace

bool SipMessageReader::IsKnownMethod(const char* method) {
    if (method == nullptr) return false;
    for (const char* known : kKnownMethods) {
        if (std::strcmp(method, known) == 0) return true;
    }
    return false;
}

SipReading SipMessageReader::Read(const char* data, size_t size) {
    SipReading reading;
    if (data == nullptr || size == 0) return reading;
    HeadLines lines;
    bool malformed = false;
    size_t bodyStart = NormaliseHead(data, size, &lines, &malformed);
    if (lines.spans.empty()) return reading;

    // oSIP reads Content-Length and Expires as they stand: only checked values reach it,
    // and the Content-Length it sees is the length of the body it gets.
    size_t bodySize = size - bodyStart;
    long long contentLength = -2;
    std::string head;
    head.reserve(size + 32);
    head.append(lines.Line(0));
    head += "\r\n";
    for (size_t i = 1; i < lines.spans.size(); ++i) {
        std::string_view line = lines.Line(i);
        size_t colon = line.find(':');
        std::string_view name =
            colon == std::string_view::npos ? std::string_view() : Trim(line.substr(0, colon));
        if (NameIs(name, "content-length") || NameIs(name, "l")) {
            long long value = Number(line.substr(colon + 1));
            if (value < 0 || (contentLength >= 0 && value != contentLength)) {
                malformed = true;
            } else {
                contentLength = value;
            }
            continue;
        }
        if (NameIs(name, "expires") && Number(line.substr(colon + 1)) < 0) {
            malformed = true;
            continue;
        }
        head.append(line);
        head += "\r\n";
    }
    if (contentLength >= 0) {
        // A datagram shorter than its Content-Length is refused (RFC 3261 18.3); bytes past
        // it are not part of the message.
        if (static_cast<unsigned long long>(contentLength) > bodySize) {
            malformed = true;
        } else {
            bodySize = static_cast<size_t>(contentLength);
        }
    }
    if (malformed) bodySize = 0;
    head += "Content-Length: " + std::to_string(bodySize) + "\r\n\r\n";
    head.append(data + bodyStart, bodySize);

    osip_event_t* event = osip_parse(head.data(), head.size());
    if (event == nullptr) return reading;
    if (!IsComplete(event->sip)) {
        osip_event_free(event);
        return reading;
    }
    const osip_message_t* m = event->sip;
    if (m->status_code != 0) {
        if (malformed || osip_strcasecmp(m->sip_version, "SIP/2.0") != 0) {
            osip_event_free(event);
            return reading;
        }
        reading.event = event;
        return reading;
    }
    reading.event = event;
    bool ack = std::strcmp(m->sip_method, "ACK") == 0;
    bool cancel = std::strcmp(m->sip_method, "CANCEL") == 0;
    if (osip_strcasecmp(m->sip_version, "SIP/2.0") != 0) {
        reading.refuse = 505;
    } else if (malformed || !ContactExpiresValid(m)) {
        reading.refuse = 400;
    } else if (!IsKnownMethod(m->sip_method)) {
        reading.refuse = 501;
    } else if (!ack && !cancel) {
        reading.unsupported = RequiredTags(m);
        if (!reading.unsupported.empty()) reading.refuse = 420;
    }
    return reading;
}

}  // namespace kvsip
