// libFuzzer target over the SDP reader. Each input is read four times, its trailing line
// ends replaced by none, CR, LF and CR LF, since the last line's end is where the standard
// reader is weakest. Besides the sanitizers' findings, a record that reads but whose written
// text does not read again aborts the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Signalling/Session/SipLayer/SdpCodec.h"

namespace {

void ReadAndWriteBack(const std::string& text) {
    int resource = 0;
    int kind = 0;
    int start = 0;
    int stop = 0;
    int64_t length = 0;
    KvDOMAIN::MediaInfo info;
    if (ParseSdp(text, &resource, &kind, &start, &stop, &info, &length) != 0) return;
    std::string written;
    // A record the writer refuses (an empty address) is no finding.
    if (BuildSdp(nullptr, info, kind, kSdpSendOnly, start, stop, &written) != 0) return;
    KvDOMAIN::MediaInfo again;
    if (ParseSdp(written, &resource, &kind, &start, &stop, &again, &length) != 0) {
        std::fprintf(stderr, "written text does not read again:\n%s\n", written.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string body(reinterpret_cast<const char*>(data), size);
    while (!body.empty() && (body.back() == '\r' || body.back() == '\n')) body.pop_back();
    for (const char* end : {"", "\r", "\n", "\r\n"}) ReadAndWriteBack(body + end);
    return 0;
}
