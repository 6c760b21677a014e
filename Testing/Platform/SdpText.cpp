/*
 * Turns an SDP offer into an SdpOffer and writes the answer that mirrors it. ParseOffer reads line
 * by line and tolerates unknown or malformed lines, while BuildAnswer takes the session name,
 * times and transport from the parsed offer. Neither keeps any state between calls.
 */
#include "Testing/Platform/SdpText.h"

#include <cstdlib>
#include <sstream>

namespace kvtest {

// Expects a freshly constructed offer: payload types are appended and an address already present
// can be kept, so a reused object would mix two offers.
bool SdpText::ParseOffer(const std::string& text, SdpOffer* offer) {
    std::istringstream lines(text);
    std::string line;
    // Tells whether the lines being read belong to the media section whose address counts.
    bool inVideo = false;
    while (std::getline(lines, line)) {
        // getline splits at the line feed only, so the carriage return of a CRLF ending is still
        // there.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() < 2 || line[1] != '=') {
            continue;
        }
        const char key = line[0];
        const std::string value = line.substr(2);
        std::istringstream fields(value);
        switch (key) {
            case 's':
                offer->sessionName = value;
                break;
            case 'u': {
                // "cam:3" gives the resource "cam" and the parameter 3. Without a colon, substr
                // takes the whole value and the parameter is 0.
                const std::size_t colon = value.find(':');
                offer->deviceId = value.substr(0, colon);
                offer->uriParameter =
                    colon == std::string::npos ? 0 : std::atoi(value.c_str() + colon + 1);
                break;
            }
            case 'c':
                // The first address seen is taken as the default; one inside the chosen media
                // section replaces it. An address under any other section is ignored once one is
                // known.
                if (offer->connectionIp.empty() || inVideo) {
                    std::string network, family;
                    fields >> network >> family >> offer->connectionIp;
                }
                break;
            case 't':
                fields >> offer->start >> offer->stop;
                break;
            case 'm': {
                std::string media;
                fields >> media;
                inVideo = media == "video";
                // Audio counts as talkback only when no video section came before it. In an offer
                // of video followed by audio, the audio section is skipped and inVideo stays false
                // for its lines.
                if (media == "audio" && !offer->hasVideo) {
                    // Talkback: the voice call rides on the video fields' transport.
                    offer->hasAudio = true;
                    fields >> offer->audioPort >> offer->videoProto;
                    int payload = 0;
                    while (fields >> payload) offer->payloadTypes.push_back(payload);
                    // Lets a c= line below this audio section replace the session's address, as it
                    // would for video.
                    inVideo = true;
                } else if (inVideo) {
                    offer->hasVideo = true;
                    fields >> offer->videoPort >> offer->videoProto;
                    int payload = 0;
                    // Reading stops at the end of the line or at the first field that is not a
                    // number: "video 6000 RTP/AVP 96 98" gives port 6000 and the types 96 and 98.
                    while (fields >> payload) {
                        offer->payloadTypes.push_back(payload);
                    }
                }
                break;
            }
            case 'y':
                offer->ssrc = value;
                break;
            case 'l':
                offer->length = std::atoll(value.c_str());
                break;
            default:
                break;
        }
    }
    return !offer->sessionName.empty();
}

std::string SdpText::BuildAnswer(const SdpOffer& offer, const SdpAnswer& answer) {
    // An offer without a usable media line has no transport to repeat, so plain RTP over UDP is
    // answered.
    const std::string proto = offer.videoProto.empty() ? "RTP/AVP" : offer.videoProto;
    std::ostringstream sdp;
    sdp << "v=0\r\n"
        << "o=" << answer.platformId << " 0 0 IN IP4 " << answer.mediaIp << "\r\n"
        << "s=" << offer.sessionName << "\r\n"
        << "c=IN IP4 " << answer.mediaIp << "\r\n"
        << "t=" << offer.start << " " << offer.stop << "\r\n"
        << "a=IsManualPlay:0\r\n"
        << "a=ClinetUserLevel:100\r\n"
        << "a=ClinetUserSessionID:0\r\n"
        << "a=ReturnValue:" << answer.returnValue << "\r\n"
        << "a=RtspURL:Unknown\r\n"
        << "a=RtmpURL:Unknown\r\n"
        << (offer.hasAudio ? "m=audio " : "m=video ") << answer.mediaPort << " " << proto
        << " 96\r\n"
        << (offer.hasAudio ? "a=sendrecv\r\n" : "a=sendonly\r\n")
        << "a=rtpmap:96 PS/90000\r\n"
        << "y=" << answer.ssrc << "\r\n"
        << "f=\r\n";
    return sdp.str();
}

}  // namespace kvtest
