/*
 * Reads the request line and the few headers a playback control needs, and writes the matching
 * answer, which repeats the CSeq and Session that Parse stored.
 */
#include "Testing/Platform/MansRtspRequest.h"

#include <cstdlib>
#include <sstream>

namespace kvtest {
namespace {

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

// Fields without a header in the text keep the value they came with, so pass a fresh request.
// Header names are matched with exact case, lines without a colon are skipped, and a repeated
// header overwrites the earlier one.
bool MansRtspRequest::Parse(const std::string& text, MansRtspRequest* request) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line)) {
        return false;
    }
    std::istringstream requestLine(line);
    std::string version;
    // The line has two words, such as "PLAY RTSP/1.0", with no URL between them. Reading by words
    // also drops the carriage return that getline leaves.
    requestLine >> request->method >> version;
    if (request->method.empty() || version.compare(0, 5, "RTSP/") != 0) {
        return false;
    }
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::string key = Trimmed(line.substr(0, colon));
        const std::string value = Trimmed(line.substr(colon + 1));
        if (key == "CSeq") {
            request->cseq = std::atoi(value.c_str());
        } else if (key == "Session") {
            request->session = value;
        } else if (key == "Scale") {
            request->hasScale = true;
            request->scale = std::atof(value.c_str());
        } else if (key == "Range") {
            // Takes the text between '=' and '-': "npt=30-" gives "30" and a position of 30
            // seconds. "npt=now-" sets no position, so hasPosition tells a jump to 0 from a plain
            // resume.
            const std::size_t equals = value.find('=');
            const std::string start = equals == std::string::npos
                                          ? ""
                                          : value.substr(equals + 1, value.find('-') - equals - 1);
            if (!start.empty() && start != "now") {
                request->hasPosition = true;
                request->position = std::atof(start.c_str());
            }
        }
    }
    return true;
}

std::string MansRtspRequest::AnswerText() const {
    return "RTSP/1.0 200 OK\r\nCSeq: " + std::to_string(cseq) + "\r\nSession: " + session + "\r\n";
}

}  // namespace kvtest
