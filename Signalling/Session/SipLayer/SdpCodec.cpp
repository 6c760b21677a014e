/*
 * Turns a MediaInfo record into the SDP text of a media call and back. Both builders go through
 * WriteSdp, which fills an oSIP message, prints it and appends the platform's extra lines, which
 * oSIP does not handle. ParseSdp works on two views of the same text: oSIP reads a copy without
 * those lines, and ReadExtraLines then takes them from the original. The two directions depend on
 * each other, because session attributes are recognised by position and session names by their
 * index in one shared table.
 */
#include "Signalling/Session/SipLayer/SdpCodec.h"

#include <osipparser2/osip_port.h>
#include <osipparser2/sdp_message.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Common/Domain/CopyText.h"
#include "Common/Technic/FormatText.h"
#include "Signalling/Session/SipLayer/SipTextHelpers.h"

namespace {

// Only the starting size of the text area: AppendText enlarges it when a message is longer.
constexpr int kTextArea = 4000;
constexpr size_t kMaxResourceNumber = 29;

// Indexed by SdpSessionKind when writing, and the matching index becomes the kind when reading, so
// the order here must stay that of the enum.
const char* const kKindNames[] = {"Play", "Playback", "Download", "PicSubscribe", "VoiceTalkback"};

enum class Media { kVideo, kAudio, kPicture };

// Gives the encoding text for an rtpmap line. The number is looked up within its own media, so 96
// is "PS/9000" for video but "Unknown" for audio. ParseSdp does not use this text: it takes the
// payload numbers from the m= line.
const char* Encoding(Media media, int payload) {
    switch (media) {
        case Media::kVideo:
            switch (payload) {
                case 96:
                    return "PS/9000";
                case 97:
                    return "MPEG4/9000";
                case 98:
                    return "H264/9000";
                case 99:
                    return "HIK";
                case 100:
                    return "DAH";
                case 101:
                    return "LAUNCH";
            }
            break;
        case Media::kAudio:
            switch (payload) {
                case 0:
                    return "PCMU/8000";
                case 4:
                    return "G723";
                case 8:
                    return "PCMA/8000";
                case 9:
                    return "G722";
                case 15:
                    return "G728";
                case 18:
                    return "G729";
            }
            break;
        case Media::kPicture:
            switch (payload) {
                case 200:
                    return "PNG";
                case 201:
                    return "JPG";
                case 202:
                    return "BMP";
            }
            break;
    }
    return "Unknown";
}

struct SdpDeleter {
    void operator()(sdp_message_t* sdp) const { sdp_message_free(sdp); }
};
using SdpPtr = std::unique_ptr<sdp_message_t, SdpDeleter>;

// oSIP keeps the pointers given to its sdp setters and releases them with the message, so each
// argument has to be a separate osip_strdup copy. Passing a literal, or one copy twice, would
// break sdp_message_free.
char* Dup(const std::string& text) { return osip_strdup(text.c_str()); }

struct MediaFields {
    const char* name;
    Media media;
    int transport;
    int port;
    int count;
    const int* payloads;
};

// Adds one m= line with its payloads, direction and rtpmap attributes. Only transport 2 is written
// as "TCP"; any other value becomes "RTP/AVP", so a record with transport 1 reads back as 3.
void AddMedia(sdp_message_t* sdp, const MediaFields& m, int direction) {
    // Whatever port the record holds, written whole: a cut one would not read again.
    sdp_message_m_media_add(sdp, Dup(m.name), Dup(std::to_string(m.port)), nullptr,
                            Dup(m.transport == 2 ? "TCP" : "RTP/AVP"));
    // The media just added is the last in the list; the payloads and attributes below are attached
    // to it by this index.
    int pos = osip_list_size(&sdp->m_medias) - 1;
    // The count is our own record's; more than the array holds is never read.
    int count = m.count < 0 ? 0 : std::min(m.count, KvDOMAIN::MediaInfo::kMaxPayloads);
    for (int i = 0; i < count; ++i)
        sdp_message_m_payload_add(sdp, pos, Dup(std::to_string(m.payloads[i])));
    if (direction == kSdpRecvOnly) sdp_message_a_attribute_add(sdp, pos, Dup("recvonly"), nullptr);
    if (direction == kSdpSendOnly) sdp_message_a_attribute_add(sdp, pos, Dup("sendonly"), nullptr);
    for (int i = 0; i < count; ++i) {
        // The platform's form: a colon, not a blank, between payload number and encoding.
        sdp_message_a_attribute_add(sdp, pos, Dup("rtpmap:" + std::to_string(m.payloads[i])),
                                    Dup(Encoding(m.media, m.payloads[i])));
    }
}

// Gives an empty URL a visible word on its attribute line. The reader does not turn it back: it
// stores "Unknown" as the URL text.
std::string OrUnknown(std::string_view text) {
    return text.empty() ? std::string("Unknown") : std::string(text);
}

// The message of both writers; the extra lines go after it.
int WriteSdp(const char* uri, const KvDOMAIN::MediaInfo& info, int kind, int direction, int start,
             int stop, bool withPicture, const std::string& extra, std::string* out) {
    // From here the message has an owner, so the early returns below release it along with the
    // strings already attached. The caller's string is assigned only near the end, which keeps it
    // unchanged on failure.
    sdp_message_t* raw = nullptr;
    if (sdp_message_init(&raw) != 0) return -1;
    SdpPtr sdp(raw);
    std::string ip(TextOf(info.ConnectionAddress));
    // o= and c= without an address would not read again.
    if (ip.empty()) return -1;
    sdp_message_v_version_set(raw, Dup("0"));
    sdp_message_o_origin_set(raw, Dup("novu"), Dup("0"), Dup("0"), Dup("IN"), Dup("IP4"), Dup(ip));
    // The index is not checked here; both builders refuse a kind outside the table before calling.
    sdp_message_s_name_set(raw, Dup(kKindNames[kind]));
    if (uri != nullptr) sdp_message_u_uri_set(raw, Dup(uri));
    sdp_message_c_connection_add(raw, -1, Dup("IN"), Dup("IP4"), Dup(ip), nullptr, nullptr);
    sdp_message_t_time_descr_add(raw, Dup(std::to_string(start)), Dup(std::to_string(stop)));
    // ReadSessionAttributes identifies these six attributes by their place and not by their names.
    // Adding, removing or reordering one shifts the values that the reader assigns, so both
    // functions have to change together.
    sdp_message_a_attribute_add(raw, -1, Dup("IsManualPlay"), Dup(info.IsManualPlay ? "1" : "0"));
    sdp_message_a_attribute_add(raw, -1, Dup("ClinetUserLevel"),
                                Dup(std::to_string(info.ClinetUserLevel)));
    sdp_message_a_attribute_add(raw, -1, Dup("ClinetUserSessionID"),
                                Dup(std::to_string(info.ClinetUserSessionID)));
    sdp_message_a_attribute_add(raw, -1, Dup("ReturnValue"), Dup(std::to_string(info.ReturnValue)));
    sdp_message_a_attribute_add(raw, -1, Dup("RtspURL"), Dup(OrUnknown(TextOf(info.RtspURL))));
    sdp_message_a_attribute_add(raw, -1, Dup("RtmpURL"), Dup(OrUnknown(TextOf(info.RtmpURL))));
    if (info.VideoPresent) {
        AddMedia(raw,
                 {"video", Media::kVideo, info.VideoTransport, info.VideoPort,
                  info.VideoPayloadCount, info.VideoPayloads},
                 direction);
    }
    if (info.AudioPresent) {
        AddMedia(raw,
                 {"audio", Media::kAudio, info.AudioTransport, info.AudioPort,
                  info.AudioPayloadCount, info.AudioPayloads},
                 direction);
    }
    // A picture also needs a port above 0, whereas video and audio are written with whatever port
    // the record holds.
    if (withPicture && info.PicturePresent && info.PicturePort > 0) {
        AddMedia(raw,
                 {"picture", Media::kPicture, info.PictureTransport, info.PicturePort,
                  info.PicturePayloadCount, info.PicturePayloads},
                 direction);
    }
    char* message = nullptr;
    // The printed text comes from oSIP's allocator and goes back through osip_free, while the area
    // below belongs to malloc and free. The two must not be mixed.
    if (sdp_message_to_str(raw, &message) != 0 || message == nullptr) return -1;
    int capacity = kTextArea;
    char* area = static_cast<char*>(std::calloc(1, capacity));
    int pos = area == nullptr ? -1 : AppendText(&area, &capacity, 0, message);
    osip_free(message);
    if (pos >= 0) pos = AppendText(&area, &capacity, pos, extra.c_str());
    // When AppendText fails it leaves the old block in place, so area is still ours to free; a
    // failed calloc gives null, which free accepts.
    if (pos < 0) {
        std::free(area);
        return -1;
    }
    *out = area;
    std::free(area);
    return 0;
}

// Writes the y=, f= and d= lines even when a value is empty. An empty Ssrc gives a bare "y=",
// which the reader treats like a missing line.
std::string ExtraLines(const KvDOMAIN::MediaInfo& info) {
    return "y=" + std::string(TextOf(info.Ssrc)) +
           "\r\nf=" + std::string(TextOf(info.MediaFormat)) +
           "\r\nd=" + (info.FlagD ? "true" : "false") + "\r\n";
}

// What oSIP's reader sees of a peer's text: every line ended by CR LF, the last one too (its
// reader runs past the end of a text whose last line ends in a bare CR or LF, or in none),
// up to the first NUL as before. oSIP refuses the y=, f=, d= and l= lines after the media:
// they are read from the raw text and left out.
std::string ForOsipReader(const std::string& text) {
    std::string kept;
    kept.reserve(text.size() + 2);
    // find gives npos when there is no NUL, the largest size_t, so min then picks the text's own
    // size. Stopping before a NUL also matters for strchr below, which would match a NUL against
    // the end of "yfdl".
    const size_t size = std::min(text.size(), text.find('\0'));
    size_t pos = 0;
    while (pos < size) {
        size_t end = std::min(size, text.find_first_of("\r\n", pos));
        bool extra =
            end - pos >= 2 && text[pos + 1] == '=' && std::strchr("yfdl", text[pos]) != nullptr;
        if (!extra) {
            kept.append(text, pos, end - pos);
            kept += "\r\n";
        }
        // CR LF counts as one line end. With the normalising above, "s=Play\ny=01\rt=0 0" becomes
        // "s=Play\r\nt=0 0\r\n".
        if (end < size && text[end] == '\r' && end + 1 < size && text[end + 1] == '\n') ++end;
        pos = end + 1;
    }
    return kept;
}

// Copies a value only if it fits together with its NUL, so a field of 20 takes 19 characters and
// refuses 20. A null value counts as success and leaves the field alone, while an empty one is
// copied.
template <size_t N>
bool CopyBounded(char (&field)[N], const char* value) {
    if (value == nullptr) return true;
    if (std::strlen(value) >= N) return false;
    CopyText(field, value);
    return true;
}

// An address that writes back as a c= address: one word (the reader leaves the rest of a
// line with more fields in it), without the '/' that starts a multicast TTL there.
bool IsPlainAddress(const char* text) {
    if (text == nullptr) return true;
    for (const char* p = text; *p != '\0'; ++p) {
        // Without the cast, bytes above 127 would be negative where char is signed and would be
        // taken for blanks.
        if (static_cast<unsigned char>(*p) <= ' ' || *p == '/') return false;
    }
    return true;
}

bool StartsWith(const char* text, const char* prefix) {
    return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The fields of one media of the record.
struct MediaSlots {
    bool* present;
    int* transport;
    int* port;
    int* count;
    int* payloads;
};

bool SlotsFor(const char* name, KvDOMAIN::MediaInfo* info, MediaSlots* slots) {
    if (StartsWith(name, "video")) {
        *slots = {&info->VideoPresent, &info->VideoTransport, &info->VideoPort,
                  &info->VideoPayloadCount, info->VideoPayloads};
    } else if (StartsWith(name, "audio")) {
        *slots = {&info->AudioPresent, &info->AudioTransport, &info->AudioPort,
                  &info->AudioPayloadCount, info->AudioPayloads};
    } else if (StartsWith(name, "picture")) {
        *slots = {&info->PicturePresent, &info->PictureTransport, &info->PicturePort,
                  &info->PicturePayloadCount, info->PicturePayloads};
    } else {
        return false;
    }
    return true;
}

// One m= line into the record's fields of its media; false when its payloads overflow.
bool ReadMedia(sdp_message_t* sdp, int pos, KvDOMAIN::MediaInfo* info) {
    MediaSlots m;
    if (!SlotsFor(sdp_message_m_media_get(sdp, pos), info, &m)) return true;  // other media
    *m.present = true;
    *m.port = TextToInt(sdp_message_m_port_get(sdp, pos));
    // Only the beginning has to match: "RTP/AVP/TCP" gives 3 and "TCP/RTP/AVP" gives 2. Any other
    // word leaves the transport as it was.
    const char* proto = sdp_message_m_proto_get(sdp, pos);
    if (StartsWith(proto, "RTP/AVP")) {
        *m.transport = 3;
    } else if (StartsWith(proto, "TCP")) {
        *m.transport = 2;
    } else if (StartsWith(proto, "UDP")) {
        *m.transport = 1;
    }
    *m.count = 0;
    for (int i = 0;; ++i) {
        const char* payload = sdp_message_m_payload_get(sdp, pos, i);
        if (payload == nullptr) break;
        // Checked before the write, so the payload that would overflow the array is never stored;
        // those before it stay in the record.
        if (*m.count >= KvDOMAIN::MediaInfo::kMaxPayloads) return false;
        m.payloads[(*m.count)++] = TextToInt(payload);
    }
    return true;
}

// The session attributes by their place, as the writer puts them.
bool ReadSessionAttributes(sdp_message_t* sdp, KvDOMAIN::MediaInfo* info) {
    for (int i = 0; i < 6; ++i) {
        // Tests the attribute itself and not its value, because an attribute without a value also
        // gives a null value and must not end the loop. It still takes up its place in the count.
        if (sdp_message_attribute_get(sdp, -1, i) == nullptr) break;
        const char* value = sdp_message_a_att_value_get(sdp, -1, i);
        const char* text = value != nullptr ? value : "";
        switch (i) {
            case 0:
                info->IsManualPlay = TextToInt(text) != 0;
                break;
            case 1:
                info->ClinetUserLevel = TextToInt(text);
                break;
            case 2:
                info->ClinetUserSessionID = TextToInt(text);
                break;
            case 3:
                info->ReturnValue = TextToInt(text);
                break;
            case 4:
                // An empty URL leaves the field as it was; one too long refuses the whole text.
                if (text[0] != '\0' && !CopyBounded(info->RtspURL, text)) return false;
                break;
            case 5:
                if (text[0] != '\0' && !CopyBounded(info->RtmpURL, text)) return false;
                break;
        }
    }
    return true;
}

// The value of the first line that begins "<letter>=", up to its end; empty when there is none
// or it is empty. Only a line start counts: the letter inside another line (an fmtp parameter
// list's "key=77") is that line's text, and taking it would route datagrams by a wrong SSRC or
// resume a download at a wrong place.
std::string ExtraLineValue(const char* text, char letter) {
    // The body stops at the end of a line and the strspn step passes the run of CR and LF after
    // it, so blank lines vanish. For 'y', "a=x\r\ny=42\r\n" fails on the first line and returns
    // "42" from the second.
    for (const char* line = text; *line != '\0'; line += std::strspn(line, "\r\n")) {
        size_t length = std::strcspn(line, "\r\n");
        if (length >= 2 && line[0] == letter && line[1] == '=') {
            return std::string(line + 2, length - 2);
        }
        line += length;
    }
    return std::string();
}

// Works on the raw text because ForOsipReader has dropped these lines from oSIP's copy. An absent
// or empty line leaves its field, or the length, untouched; a d= value other than exactly "true"
// sets FlagD to false.
bool ReadExtraLines(const std::string& text, KvDOMAIN::MediaInfo* info, int64_t* length) {
    const std::string y = ExtraLineValue(text.c_str(), 'y');
    if (!y.empty() && !CopyBounded(info->Ssrc, y.c_str())) return false;
    const std::string f = ExtraLineValue(text.c_str(), 'f');
    if (!f.empty() && !CopyBounded(info->MediaFormat, f.c_str())) return false;
    const std::string d = ExtraLineValue(text.c_str(), 'd');
    if (!d.empty()) info->FlagD = d == "true";
    const std::string l = ExtraLineValue(text.c_str(), 'l');
    if (!l.empty()) *length = TextToInt64(l.c_str());
    return true;
}

}  // namespace

int BuildSdp(const char* resource, KvDOMAIN::MediaInfo info, int kind, int direction, int start,
             int stop, std::string* out) {
    if (kind < kSdpPlay || kind > kSdpVoiceTalkback || out == nullptr) return -1;
    // The resource number is fixed at 1 here, so resource "cam" gives "cam:1".
    std::string uri = resource != nullptr ? std::string(resource) + ":1" : std::string();
    return WriteSdp(resource != nullptr ? uri.c_str() : nullptr, info, kind, direction, start, stop,
                    true, ExtraLines(info), out);
}

int BuildSdpWithTime(int resourceNumber, const char* resource, KvDOMAIN::MediaInfo info, int kind,
                     int direction, int start, int stop, std::string* out, int64_t length) {
    if (kind < kSdpPlay || kind > kSdpDownload || out == nullptr) return -1;
    // Resource "cam" with number 2 gives "cam:2". ParseSdp reads the number after the first colon,
    // so it reads back only if the resource has no colon of its own.
    std::string uri =
        resource != nullptr ? std::string(resource) + ":" + std::to_string(resourceNumber) : "";
    std::string extra = ExtraLines(info);
    if (length > 0) {
        char text[kLongTextSize];
        FormatLongText(text, "%lld", static_cast<long long>(length));
        extra += "l=" + std::string(text) + "\r\n";
    }
    // The false leaves out the picture media, whatever the record says about it.
    return WriteSdp(resource != nullptr ? uri.c_str() : nullptr, info, kind, direction, start, stop,
                    false, extra, out);
}

// Stores results as it goes: the resource number, address and kind first, then times, attributes,
// media and extra lines. After -1 the outputs may therefore be partly changed, and a caller should
// not use them.
int ParseSdp(std::string text, int* resourceNumber, int* kind, int* start, int* stop,
             KvDOMAIN::MediaInfo* info, int64_t* length) {
    if (resourceNumber == nullptr || kind == nullptr || start == nullptr || stop == nullptr ||
        info == nullptr || length == nullptr) {
        return -1;
    }
    sdp_message_t* raw = nullptr;
    if (sdp_message_init(&raw) != 0) return -1;
    SdpPtr sdp(raw);
    if (sdp_message_parse(raw, ForOsipReader(text).c_str()) != 0) return -1;

    *resourceNumber = 0;
    const char* uri = sdp_message_u_uri_get(raw);
    const char* colon = uri != nullptr ? std::strchr(uri, ':') : nullptr;
    if (colon != nullptr) {
        std::string number(colon + 1);
        // Keeps what stands between the first colon and a comma: "cam:3,1" gives "3". Without a
        // comma find returns npos and the whole rest is kept.
        number = number.substr(0, number.find(','));
        if (number.size() > kMaxResourceNumber) return -1;
        *resourceNumber = TextToInt(number.c_str());
    }
    // Without a session c= line the origin's address is the peer's, so that the record
    // writes back to a text that reads again.
    const char* address = sdp_message_c_addr_get(raw, -1, 0);
    if (address == nullptr) address = sdp_message_o_addr_get(raw);
    if (!IsPlainAddress(address) || !CopyBounded(info->ConnectionAddress, address)) return -1;

    const char* name = sdp_message_s_name_get(raw);
    int found = -1;
    for (int i = 0; name != nullptr && i <= kSdpVoiceTalkback; ++i) {
        // The name must equal a table entry exactly, letter case included; an index found here is
        // the kind.
        if (std::strcmp(name, kKindNames[i]) == 0) found = i;
    }
    if (found < 0) return -1;
    *kind = found;

    if (const char* t = sdp_message_t_start_time_get(raw, 0)) *start = TextToInt(t);
    if (const char* t = sdp_message_t_stop_time_get(raw, 0)) *stop = TextToInt(t);
    if (!ReadSessionAttributes(raw, info)) return -1;
    for (int pos = 0; sdp_message_m_media_get(raw, pos) != nullptr; ++pos) {
        if (!ReadMedia(raw, pos, info)) return -1;
    }
    return ReadExtraLines(text, info, length) ? 0 : -1;
}

// The caller passes the position returned by the previous call, or 0 for a fresh area. Both area
// and capacity may be replaced, so a copy of the old pointer must not be used afterwards.
int AppendText(char** area, int* capacity, int pos, const char* text) {
    if (area == nullptr || capacity == nullptr || *area == nullptr || pos < 0 || text == nullptr) {
        return -1;
    }
    int length = static_cast<int>(std::strlen(text));
    if (pos + length + 1 > *capacity) {
        // Enough for any position inside the area. With capacity 20, position 18 and 5 characters,
        // 24 bytes are needed and 35 are allocated.
        int grown = *capacity + length + 10;
        char* bigger = static_cast<char*>(std::realloc(*area, grown));
        if (bigger == nullptr) return -1;
        *area = bigger;
        *capacity = grown;
    }
    // The NUL is copied too. The returned position points at it, so the next append overwrites it
    // and the texts join.
    std::memcpy(*area + pos, text, length + 1);
    return pos + length;
}

// Unlike ExtraLineValue, this matches the letter anywhere in a line: with 'y', the text "key=77"
// gives "77".
char* GetSdpLine(const char* text, char letter) {
    if (text == nullptr) return nullptr;
    for (const char* p = std::strchr(text, letter); p != nullptr; p = std::strchr(p + 1, letter)) {
        if (p[1] != '=') continue;
        const char* value = p + 2;
        size_t length = std::strcspn(value, "\r\n");
        // An empty value ends the search; a later line with the same letter is not tried.
        if (length == 0) return nullptr;
        char* copy = static_cast<char*>(std::malloc(length + 1));
        if (copy == nullptr) return nullptr;
        std::memcpy(copy, value, length);
        copy[length] = '\0';
        return copy;
    }
    return nullptr;
}
