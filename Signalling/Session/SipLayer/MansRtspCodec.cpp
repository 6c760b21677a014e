/*
 * Writes and reads the playback-control text carried in INFO bodies. Building goes line by line
 * through AddLine, which refuses an overlong line, and the caller's string is assigned only once
 * the whole text has passed its limit. Reading keeps no strict grammar: the verb is the first word
 * and the headers are looked up by key through GetLineValue, so their order does not matter.
 */
#include "Signalling/Session/SipLayer/MansRtspCodec.h"

#include <charconv>
#include <cstdlib>
#include <exception>

#include "Signalling/Session/SipLayer/SipTextHelpers.h"

namespace {

const char* Verb(int method) {
    switch (method) {
        case kMansRtspPause:
            return "PAUSE";
        case kMansRtspResume:
            return "RESUME";
        case kMansRtspTeardown:
            return "TEARDOWN";
        case kMansRtspSpeed:
            return "SPEED";
        case kMansRtspSlow:
            return "SLOW";
        default:
            return "PLAY";
    }
}

bool CarriesScaleAndRange(int method) {
    return method == kMansRtspPlay || method == kMansRtspSpeed || method == kMansRtspSlow;
}

// "%f" as the C locale writes it, whatever locale the program has set (a Qt program takes
// the user's, which may write a comma).
std::string FixedSix(float value) {
    // The largest float has 39 digits before the point, so with sign, point and six decimals it
    // takes 47 characters and fits. 1.0 gives "1.000000".
    char text[64];
    auto r = std::to_chars(text, text + sizeof(text), static_cast<double>(value),
                           std::chars_format::fixed, 6);
    return r.ec == std::errc() ? std::string(text, r.ptr) : std::string();
}

// atof's reading in the C locale: leading number, 0 when there is none.
float ReadFloat(const std::string& text) {
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    // from_chars accepts no leading plus sign, so it is stepped over here; text without a number
    // leaves value at 0.
    if (*p == '+') ++p;
    double value = 0;
    std::from_chars(p, text.c_str() + text.size(), value);
    return static_cast<float>(value);
}

bool AddLine(const std::string& line, std::string* text) {
    // The extra 1 is room for a terminating NUL, so a line may have 49 characters: "Session: "
    // takes 9 of them, which leaves 40 for the session id.
    if (line.size() + 1 > kMansRtspLineArea) return false;
    *text += line + "\r\n";
    return true;
}

}  // namespace

int BuildMansRtsp(MansRtspRequest request, std::string* out) {
    if (out == nullptr) return -1;
    int m = request.method;
    std::string text;
    bool ok = AddLine(std::string(Verb(m)) + " RTSP/1.0", &text) &&
              AddLine("CSeq: " + std::to_string(request.cseq), &text);
    if (ok && CarriesScaleAndRange(m)) {
        std::string scale = FixedSix(request.scale);
        ok = !scale.empty() && AddLine("Scale: " + scale, &text);
    } else if (ok && m == kMansRtspResume) {
        ok = AddLine("Scale: 1.0", &text);
    }
    ok = ok && AddLine("Session: " + request.session, &text);
    if (ok && CarriesScaleAndRange(m)) ok = AddLine("Range: npt=now-", &text);
    // Here the CR LF pairs count too: 199 characters pass, 200 are refused.
    if (!ok || text.size() + 1 > kMansRtspTextArea) return -1;
    *out = text;
    return 0;
}

int ParseMansRtspVerb(std::string text) {
    std::string verb = text.substr(0, text.find(' '));
    if (verb == "PAUSE") return kMansRtspPause;
    if (verb == "RESUME") return kMansRtspResume;
    if (verb == "TEARDOWN") return kMansRtspTeardown;
    if (verb == "SPEED") return kMansRtspSpeed;
    if (verb == "SLOW") return kMansRtspSlow;
    return kMansRtspPlay;
}

int GetLineValue(std::string text, std::string key, std::string* out) {
    if (text.empty() || key.empty() || out == nullptr) return -1;
    // The key is matched anywhere in the text, not only at a line start, and letter case must
    // agree.
    size_t at = text.find(key);
    if (at == std::string::npos) return -1;
    size_t begin = at + key.size();
    size_t end = text.find("\r\n", begin);
    // A last line without CR LF is refused, not read to its end, so the Session line that
    // BuildMansRtspAnswer writes cannot be read back with this.
    if (end == std::string::npos) return -1;
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    *out = text.substr(begin, end - begin);
    return 0;
}

int ParseMansRtspHeaders(std::string text, MansRtspRequest* out) {
    if (text.empty() || out == nullptr) return -1;
    try {
        // Stored before the headers are read, so the method stays changed when a later step
        // throws.
        out->method = ParseMansRtspVerb(text);
        std::string value;
        if (GetLineValue(text, "CSeq:", &value) == 0) out->cseq = TextToInt(value.c_str());
        if (GetLineValue(text, "Session:", &value) == 0) out->session = value;
        if (GetLineValue(text, "Range:", &value) == 0 && !value.empty()) {
            // "npt=10-20" passes "10" and "20" to TextToInt; "npt=now-" gives -1 for both ends.
            size_t equals = value.find('=');
            std::string range = equals == std::string::npos ? "" : value.substr(equals + 1);
            size_t dash = range.find('-');
            if (!range.empty() && dash != std::string::npos) {
                std::string start = range.substr(0, dash);
                std::string end = range.substr(dash + 1);
                out->rangeStart = start == "now" ? -1 : TextToInt(start.c_str());
                out->rangeEnd = end.empty() ? -1 : TextToInt(end.c_str());
            }
        }
        if (GetLineValue(text, "Scale:", &value) == 0) out->scale = ReadFloat(value);
    } catch (const std::exception&) {
        return -1;
    }
    return 0;
}

int BuildMansRtspAnswer(int cseq, const std::string& session, std::string* out) {
    if (out == nullptr) return -1;
    std::string text =
        "RTSP/1.0 200 OK\r\nCSeq: " + std::to_string(cseq) + "\r\nSession: " + session;
    if (text.size() + 1 > kMansRtspAnswerArea) return -1;
    *out = text;
    return 0;
}
