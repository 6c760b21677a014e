#pragma once
// The SDP bodies of media calls with the platform: RFC 4566 as oSIP2 writes it, with the
// platform's session names, u= line, session attributes, "TCP" transport word and the y=,
// f=, d= and l= lines after the media.
#include <cstdint>
#include <string>

#include "Common/Domain/MediaInfo.h"

// Session kinds (the s= line).
enum SdpSessionKind {
    kSdpPlay = 0,
    kSdpPlayback = 1,
    kSdpDownload = 2,
    kSdpPicSubscribe = 3,
    kSdpVoiceTalkback = 4,
};

// Directions: 0 recvonly, 1 sendonly, any other value writes none.
constexpr int kSdpRecvOnly = 0;
constexpr int kSdpSendOnly = 1;

// 0 with the text in out; -1 (out unchanged) for a kind outside 0-4, an empty
// ConnectionAddress or when the message cannot be written. A null resource writes no u= line.
int BuildSdp(const char* resource, KvDOMAIN::MediaInfo info, int kind, int direction, int start,
             int stop, std::string* out);
// For playback (1) and download (2) INVITEs: u= is resource ":" number, and an l= line with
// the length when it is above 0. Kinds outside 0-2 give -1.
int BuildSdpWithTime(int resourceNumber, const char* resource, KvDOMAIN::MediaInfo info, int kind,
                     int direction, int start, int stop, std::string* out, int64_t length);
// 0 when read. -1 when the text is no SDP, its session name is none of the five kinds, or a
// value does not fit its field (more than 10 payloads, a c= address over 47 characters, a
// y= or f= value over 19, a URL over 255, a u= number text over 29): refused, never cut.
// Fields without their line are left as they were, but for ConnectionAddress, which is the
// origin's without a c= line; fields read before a refusal stay written. Every line end of
// the text (CR, LF or CR LF, or none on the last line) reads the same. The y=, f=, d= and l=
// values come only from lines that begin with their letter.
int ParseSdp(std::string text, int* resourceNumber, int* kind, int* start, int* stop,
             KvDOMAIN::MediaInfo* info, int64_t* length);

// Appends text at position pos of a growable heap area (malloc), enlarging it to capacity +
// text length + 10 when the text does not fit; the new write position. The area stays
// NUL-terminated.
int AppendText(char** area, int* capacity, int pos, const char* text);
// The value after the first "<letter>=" anywhere in the text, up to the next CR, LF or the
// end; a new heap text (released with free), or null when there is none or it is empty.
char* GetSdpLine(const char* text, char letter);
