#pragma once
// The MANSRTSP bodies of INFO requests: an RTSP-style request line and "key: value" lines,
// each ending with CR LF.
#include <string>

#include "Signalling/Session/SipLayer/MansRtspRequest.h"

// Method numbers of MansRtspRequest::method.
enum MansRtspMethod {
    kMansRtspPlay = 1,
    kMansRtspPause = 2,
    kMansRtspResume = 3,
    kMansRtspTeardown = 4,
    kMansRtspSpeed = 5,
    kMansRtspSlow = 6,
};

// Limits of the writer: a line (without its CR LF) fits a 50-byte area, the whole text a
// 200-byte area; the answer fits 1024 bytes.
constexpr size_t kMansRtspLineArea = 50;
constexpr size_t kMansRtspTextArea = 200;
constexpr size_t kMansRtspAnswerArea = 1024;

// 0 with the text in out; -1 (out unchanged) when a line or the text exceeds its area.
int BuildMansRtsp(MansRtspRequest request, std::string* out);
// 0 when the text is not empty (the fields found are stored, the others left as they
// were); -1 for an empty text or when the reading fails.
int ParseMansRtspHeaders(std::string text, MansRtspRequest* out);
// The method of the verb before the first blank; 1 (PLAY) for any other text.
int ParseMansRtspVerb(std::string text);
// The value after the first occurrence of the key up to the next CR LF, leading blanks
// removed: 0, or -1 when the text or key is empty, the key is missing or no CR LF follows.
int GetLineValue(std::string text, std::string key, std::string* out);
// The body of our 200 to a peer's INFO: "RTSP/1.0 200 OK", the CSeq and the session, with
// no line end after the last line. 0, or -1 (out unchanged) when it exceeds its area.
int BuildMansRtspAnswer(int cseq, const std::string& session, std::string* out);
