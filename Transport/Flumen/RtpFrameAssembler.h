#pragma once
// Joins the packets of one UDP stream into frames up to the marked packet. Packets that
// arrive out of order are put back in sequence within a small window; a frame that still
// lacks a packet, or lost one to a refusal, is dropped and counted, so that only the frame
// concerned is lost and no damaged frame is handed up. A frame after a gap is kept when its
// first packet shows a frame's start (a pack header, a sound PES packet, the start of a
// picture). Used by one thread.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class RtpPacket;

class RtpFrameAssembler {
public:
    // Packets held while an earlier one is missing; one further ahead gives the missing one up.
    static constexpr size_t kReorderWindow = 8;
    static constexpr size_t kFrameBufferSize = 1048576;
    static constexpr size_t kMaxPacketSize = 1600;

    // A whole frame and the packet that ended it; both valid during the call only.
    using Deliver = std::function<void(const uint8_t* frame, size_t size, const RtpPacket& marked)>;

    // `dropped` counts the frames dropped as damaged (it may be shared with other streams).
    RtpFrameAssembler(Deliver deliver, std::shared_ptr<std::atomic<long>> dropped);
    RtpFrameAssembler(const RtpFrameAssembler&) = delete;
    RtpFrameAssembler& operator=(const RtpFrameAssembler&) = delete;

    // A packet of the stream, parsed from the `len` bytes at `data` (at most kMaxPacketSize).
    void Push(const RtpPacket& packet, const uint8_t* data, size_t len);

private:
    struct Slot {
        bool used = false;
        uint16_t sequence = 0;
        size_t length = 0;
        uint8_t bytes[kMaxPacketSize];
    };

    void Take(const RtpPacket& packet);
    // A late packet of the stream's first frame from before its first one: put in front.
    bool TakeEarlier(const RtpPacket& packet);
    void Hold(uint16_t sequence, const uint8_t* data, size_t len);
    // Takes the held packets that continue the sequence.
    void TakeHeld();
    // Gives up the packets before the earliest held one; false when none is held.
    bool SkipToHeld();
    // `missing` packets before one of `timestamp` will not come.
    void Lose(uint16_t missing, uint32_t timestamp);
    // The sender counts afresh: what is held and the frame under way are given up.
    void Restart(uint16_t sequence);
    void DropFrame();

    Deliver deliver_;
    const std::shared_ptr<std::atomic<long>> dropped_;
    std::unique_ptr<uint8_t[]> frame_;
    std::unique_ptr<std::array<Slot, kReorderWindow>> slots_;  // by sequence modulo the window

    bool started_ = false;
    uint16_t next_ = 0;    // the sequence number the stream goes on with
    size_t held_ = 0;      // used slots
    size_t lateRun_ = 0;   // packets in a row from before `next_`
    bool firstFrame_ = false;  // the stream's first frame is under way
    uint16_t first_ = 0;       // the sequence number it starts with so far

    bool open_ = false;      // a frame is under way (a packet since the last marker)
    bool damaged_ = false;   // the frame under way lacks a packet
    bool headLost_ = false;  // the next frame lacks its first packets
    uint32_t timestamp_ = 0;  // of the frame under way
    size_t fill_ = 0;
};
