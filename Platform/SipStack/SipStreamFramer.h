#pragma once
// Cuts SIP messages out of a TCP byte stream by their Content-Length.
#include <cstddef>
#include <string>

namespace kvsip {

class SipStreamFramer {
public:
    // Limits of one message: a peer that exceeds them has its connection closed.
    static constexpr size_t kMaxHeaderBytes = 32 * 1024;
    static constexpr size_t kMaxBodyBytes = 4 * 1024 * 1024;

    enum class Result { kNeedMore, kMessage, kError };

    void Append(const char* data, size_t size) { buffer_.append(data, size); }

    // The next complete message, when the buffer holds one. kError means the stream cannot
    // be framed any further (oversized, or a Content-Length that is no number).
    Result Next(std::string* message);

    size_t Buffered() const { return buffer_.size(); }

private:
    std::string buffer_;
};

}  // namespace kvsip
