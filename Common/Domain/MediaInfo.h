#pragma once
// The media description of one stream: the media server's address, the media lines and the
// session attributes of a session description. Plain: copied bytewise.
namespace KvDOMAIN {

struct MediaInfo {
    static constexpr int kMaxPayloads = 10;

    char ConnectionAddress[48] = {};
    bool FlagD = false;  // the "d" line reads "true"

    bool VideoPresent = false;
    int VideoTransport = -1;  // 3 RTP/AVP, 2 TCP, 1 UDP, -1 other
    int VideoPort = -1;
    int VideoPayloadCount = -1;  // 0 to kMaxPayloads once a line is read
    char VideoExtraText[20] = {};
    int VideoPayloads[kMaxPayloads] = {};

    bool AudioPresent = false;
    int AudioTransport = -1;
    int AudioPort = -1;
    int AudioPayloadCount = -1;
    char AudioExtraText[20] = {};
    int AudioPayloads[kMaxPayloads] = {};

    bool PicturePresent = false;
    int PictureTransport = -1;
    int PicturePort = -1;
    int PicturePayloadCount = -1;
    int PicturePayloads[kMaxPayloads] = {};

    bool IsManualPlay = false;
    int ClinetUserSessionID = 0;
    int ClinetUserLevel = 100;
    int ReturnValue = 0;
    char RtspURL[256] = {};
    char RtmpURL[256] = {};
    char Ssrc[20] = {};         // the "y" line
    char MediaFormat[20] = {};  // the "f" line
};

}  // namespace KvDOMAIN
