#pragma once
// The SDP of a media call as the platform reads the client's offer and writes its answer.
#include <cstdint>
#include <string>
#include <vector>

namespace kvtest {

struct SdpOffer {
    std::string sessionName;  // "Play", "Playback", "Download", ...
    std::string deviceId;     // the u= line's resource
    int uriParameter = 0;
    std::string connectionIp;
    int64_t start = 0;  // t= line, UTC seconds
    int64_t stop = 0;
    bool hasVideo = false;
    int videoPort = 0;
    std::string videoProto;  // "RTP/AVP", "TCP/RTP/AVP", "TCP" ...
    std::vector<int> payloadTypes;
    bool hasAudio = false;  // a talkback offers audio only
    int audioPort = 0;
    std::string ssrc;    // y= line
    int64_t length = 0;  // l= line

    bool IsTcp() const { return videoProto.compare(0, 3, "TCP") == 0; }
};

struct SdpAnswer {
    std::string platformId;
    std::string mediaIp;
    int mediaPort = 0;
    uint32_t ssrc = 0;
    int returnValue = 0;
};

class SdpText {
public:
    // False when the text has no session name.
    static bool ParseOffer(const std::string& text, SdpOffer* offer);

    // The answer naming the media server: the offer's kind, times and transport, payload 96 (PS),
    // the six session attributes in the order the client reads them, and the y= SSRC.
    static std::string BuildAnswer(const SdpOffer& offer, const SdpAnswer& answer);
};

}  // namespace kvtest
