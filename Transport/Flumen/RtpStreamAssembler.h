#pragma once
// Turns the bytes of one TCP connection into RTP packets: each packet behind its 2-byte
// length, or a lone unframed packet. Called on the connection's strand only, so it has no
// lock.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class RtpPacket;

class RtpStreamAssembler {
public:
    static constexpr size_t kBufferSize = 1048576;
    static constexpr size_t kPacketBufferSize = 1560;
    static constexpr size_t kMinPacket = 12;
    static constexpr size_t kFramingSize = 2;

    using Deliver = std::function<void(const RtpPacket& packet)>;

    explicit RtpStreamAssembler(Deliver deliver);
    ~RtpStreamAssembler();
    RtpStreamAssembler(const RtpStreamAssembler&) = delete;
    RtpStreamAssembler& operator=(const RtpStreamAssembler&) = delete;

    void Push(const char* data, int len);
    size_t GetFill() const { return fill_; }

private:
    enum class Unframed { kTaken, kWait, kNotAPacket };

    const uint8_t* Front() const { return buffer_.get() + begin_; }
    void Consume(size_t n);
    void Reset();
    // Takes one packet, or one step towards the next; false when more bytes are needed.
    bool TakeNext();
    Unframed TakeUnframed();
    // Drops bytes until a plausible length and packet start lead the buffer.
    void Resynchronise();

    Deliver deliver_;
    std::unique_ptr<uint8_t[]> buffer_;
    std::unique_ptr<uint8_t[]> packet_;
    size_t begin_ = 0;    // unread bytes start here
    size_t fill_ = 0;     // unread bytes
    size_t pending_ = 0;  // announced length of the next packet, 0 for none
};
