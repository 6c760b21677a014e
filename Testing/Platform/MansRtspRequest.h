#pragma once
// A MANSRTSP playback control (the body of an INFO inside a playback or download call).
#include <string>

namespace kvtest {

struct MansRtspRequest {
    std::string method;  // "PLAY", "PAUSE", "RESUME", "TEARDOWN", "SPEED", "SLOW"
    int cseq = 0;
    std::string session;
    bool hasScale = false;
    double scale = 1.0;
    bool hasPosition = false;  // a Range with a start other than "now"
    double position = 0.0;     // seconds from the start of the recording

    // False for an empty text or one without a request line.
    static bool Parse(const std::string& text, MansRtspRequest* request);

    // The body of the 200 answer.
    std::string AnswerText() const;
};

}  // namespace kvtest
