// The StandIn_* exports, the same in every stand-in library.
#include "Platform/VendorPlayers/StandInApi.h"

#include <algorithm>
#include <cstring>

#include "Platform/VendorPlayers/Core/CallLog.h"

// Answers the full length of the text even when less fits, so a call with a null buffer asks for
// the size. With 10 bytes of text and size 4, it copies 3 bytes and the terminator and answers 10.
int StandIn_GetCallLog(char* buffer, int size) {
    const std::string text = vpcore::CallLog::Instance().Text();
    if (buffer != nullptr && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}

void StandIn_ClearCallLog(void) { vpcore::CallLog::Instance().Clear(); }

void StandIn_ForceAnswer(const char* function, long answer, int times, int lastError) {
    if (function == nullptr) return;
    vpcore::CallLog::Instance().Force(function, vpcore::ForcedAnswer{answer, lastError}, times);
}
