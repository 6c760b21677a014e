#pragma once
// Plain records of the test platform: its settings and what tests read back from it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kvtest {

struct PlatformOptions {
    // Loopback only: the platform is a test peer and never listens on a real network.
    std::string host = "127.0.0.1";
    int sipPort = 0;    // UDP and TCP; 0 takes a free port
    int mediaPort = 0;  // UDP and TCP of the media server; 0 takes a free port
    // The platform's SIP identifier; also the digest realm.
    std::string platformId = "34020000002000000001";
    // The alarm service beside the platform: its own SIP port (UDP and TCP; 0 takes a free
    // port) and identifier, the same users. The platform names it to a client that asks for
    // the alarm service's address.
    int alarmPort = 0;
    std::string alarmServiceId = "34020000002000000002";
    // Catalogue and notice bodies (UTF-8 files); empty: TestPlatformData/fixtures beside the
    // program.
    std::string fixtureFolder;
    // MPEG program stream that every call streams; empty: TestPlatformData/pattern.ps.
    std::string mediaFile;
    // true: calls stream nothing, and playbacks and downloads end at once with the end-of-file
    // notice, as a record the platform lists but whose storage holds nothing.
    bool emptyRecordings = false;
    // User name -> password accepted by the digest check.
    std::map<std::string, std::string> users;
    // Media pacing: 1 real time, 2 twice as fast, 0 as fast as the socket takes it.
    double pace = 1.0;
    // Items per catalogue part; 0 keeps the per-catalogue sizes a platform uses.
    int partSize = 0;
    // >= 0: the camera catalogue is generated with this many cameras instead of read.
    int generatedCameras = -1;
    // >= 0: after each registration the client is told the decode-on-wall service's status
    // (notices/ServiceImplStatus.xml, service type 7) with this value; 1 up, 0 down.
    int decodeServiceStatus = -1;
    // >= 0: record searches are answered with this many generated recordings of one camera.
    int generatedRecords = -1;
    // > 0: that many more cameras ("监控点01" ...), PTZ domes all on line with every right (live
    // view, PTZ, talkback, playback, download), in a department of their own ("监控中心")
    // below the top one: enough to fill as many panes.
    int fullRightCameras = 0;
    // Every right on the generated cameras (generatedCameras) too, so that 64 panes can be filled.
    bool generatedCameraRights = false;
    // > 0: record searches also find, for every camera of the catalogue, half-hour recordings
    // every two hours of each of that many days up to now.
    int recentRecordDays = 0;
    // A playback streams the looped pattern (stamps rising) for the whole time span its offer
    // names, then ends; otherwise it plays the media file once.
    bool playbackSpansOffer = false;
};

// One request the platform received, as tests inspect it.
struct ReceivedRequest {
    std::string method;    // "REGISTER", "MESSAGE", "INVITE", "ACK", "INFO", "BYE"
    std::string user;      // digest user of a REGISTER, otherwise the From user
    std::string root;      // MANSCDP root element ("Query", "Control", "Notify" ...)
    std::string cmdType;   // MANSCDP CmdType text
    int sn = -1;           // MANSCDP SN, -1 without one
    std::string deviceId;  // MANSCDP DeviceID
    std::string body;      // the body as UTF-8 (MANSCDP bodies arrive as GBK)
    std::string callId;
    int expires = -1;   // REGISTER only
    int status = 0;     // what the platform answered; 0 when it did not answer
    std::string error;  // what the platform could not do for it (a fixture it cannot read ...)
};

// One media stream of the media server.
struct StreamInfo {
    int id = 0;
    std::string callId;
    std::string kind;  // "Play", "Playback", "Download", "VoiceTalkback"
    std::string deviceId;
    uint32_t ssrc = 0;
    bool tcp = false;
    bool connected = false;  // the receiver's hello arrived
    bool paused = false;
    double scale = 1.0;
    uint64_t framesSent = 0;
    uint64_t packetsSent = 0;
    int64_t lastTimestamp = -1;  // RTP timestamp of the last frame sent
    bool ended = false;          // a playback or download reached the end of its file
    // A talkback call: framesSent counts the coded tone frames sent, and the client's voice is
    // kept as it arrives.
    bool talkback = false;
    uint64_t voicePackets = 0;
    int voicePayloadType = -1;       // of the last voice packet
    std::vector<uint8_t> voiceData;  // the voice payloads in order, at most kMaxVoiceBytes
    static constexpr std::size_t kMaxVoiceBytes = 1 << 20;
};

}  // namespace kvtest
