/*
 * Feeds hand-made RTP packets to an `RtpFrameAssembler` in chosen arrival orders and checks which
 * frames reach its callback and how far the shared drop counter rises. `Stream` lists the packets
 * as sent, `Moved` and `Without` reorder or remove some, and `Assemble` turns the list into bytes,
 * parses each packet and pushes it. The payload text names its frame and part, so a missing,
 * doubled or misplaced part shows up when a delivered frame is compared with `Whole`. Where the
 * kind of stream matters, a pack header or another frame start is put at the head of a frame's
 * first packet.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Rtp/RtpPacket.h"
#include "Transport/Flumen/RtpFrameAssembler.h"
#include "Transport/Flumen/tests/RtpTestPacket.h"

namespace rtp_frame_assembler_test {

// Packet i of a stream: frame `frame` (its timestamp), payload "<frame>.<part>,".
struct Sent {
    uint16_t sequence;
    int frame;
    int part;
    // True on the frame's last packet alone.
    bool marker;
};

// A program stream's frame opens with its pack header.
const std::string kPackHeader("\x00\x00\x01\xBA", 4);

// The pack header goes on part 0 only, so a first packet can be told from a later one by its
// bytes.
std::string Payload(int frame, int part, bool packHeads = false) {
    const std::string head = packHeads && part == 0 ? kPackHeader : std::string();
    return head + std::to_string(frame) + "." + std::to_string(part) + ",";
}

std::string Whole(int frame, int parts, bool packHeads = false) {
    std::string s;
    for (int p = 0; p < parts; ++p) s += Payload(frame, p, packHeads);
    return s;
}

// Frames of `parts` packets each, numbered on from `first`.
std::vector<Sent> Stream(int frames, int parts, uint16_t first = 1) {
    std::vector<Sent> out;
    uint16_t sequence = first;
    for (int f = 0; f < frames; ++f) {
        // The 16-bit number wraps by itself: with `first` 65533 the fourth packet gets 0.
        for (int p = 0; p < parts; ++p) out.push_back({sequence++, f, p, p + 1 == parts});
    }
    return out;
}

struct Outcome {
    std::vector<std::string> frames;
    long dropped = 0;
};

// Nothing is flushed after the last push, so a frame the assembler still holds then is neither in
// `frames` nor in `dropped`.
Outcome Assemble(const std::vector<Sent>& arrivals, bool packHeads = false) {
    Outcome out;
    auto dropped = std::make_shared<std::atomic<long>>(0);
    RtpFrameAssembler assembler(
        [&](const uint8_t* frame, size_t size, const RtpPacket& marked) {
            EXPECT_TRUE(marked.HasMarker());
            // Copies the frame, so the comparison afterwards does not depend on the assembler's
            // memory.
            out.frames.emplace_back(reinterpret_cast<const char*>(frame), size);
        },
        dropped);
    for (const Sent& s : arrivals) {
        std::string bytes = RtpTestPacket(42, s.sequence, s.marker, Payload(s.frame, s.part, packHeads));
        const uint32_t timestamp = static_cast<uint32_t>(s.frame) * 3600;
        // Overwrites the fixed timestamp that `RtpTestPacket` puts in bytes 4 to 7, high byte
        // first. Packets of one frame share the value: frame 2 gets 7200, bytes 00 00 1C 20.
        for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(timestamp >> (24 - 8 * i));
        RtpPacket packet;
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        // `EXPECT` rather than `ASSERT`, because a fatal assertion needs a function returning
        // void.
        EXPECT_EQ(packet.Parse(data, bytes.size()), RtpParseResult::kOk);
        // `bytes` ends with this pass of the loop, so a packet that has to wait for earlier ones
        // must have been stored by the time `Push` returns.
        assembler.Push(packet, data, bytes.size());
    }
    out.dropped = *dropped;
    return out;
}

// `lost` must be ascending, free of repeats and within the list. Erasing from the back keeps the
// remaining indexes valid: for {7, 8}, 8 goes first and 7 still names the same packet.
std::vector<Sent> Without(std::vector<Sent> s, std::vector<size_t> lost) {
    for (auto it = lost.rbegin(); it != lost.rend(); ++it) s.erase(s.begin() + long(*it));
    return s;
}

// `to` counts in the list after the packet was taken out. `Moved(s, 5, 12)` therefore puts packet
// 5 behind packet 12, with seven later ones (6 to 12) ahead of it.
std::vector<Sent> Moved(std::vector<Sent> s, size_t from, size_t to) {
    const Sent moved = s[from];
    s.erase(s.begin() + long(from));
    s.insert(s.begin() + long(to), moved);
    return s;
}

TEST(RtpFrameAssembler, PacketsOutOfOrderWithinTheWindowMakeWholeFrames) {
    struct Case {
        const char* name;
        std::vector<Sent> arrivals;
    };
    const std::vector<Sent> s = Stream(4, 5);
    std::vector<Sent> reversed = s;
    std::reverse(reversed.begin() + 5, reversed.begin() + 10);  // all of frame 1 backwards
    // Frame f holds indexes 5f to 5f + 4, and index i has sequence number i + 1. The doubly moved
    // row begins with the numbers 3, 2, 4, 1, 5, so the first packet to arrive must not be taken
    // for the start of the stream.
    const Case cases[] = {
        {"in order", s},
        {"neighbours swapped", Moved(s, 3, 2)},
        {"a marker before its frame's packets", Moved(s, 9, 6)},
        {"a frame reversed", reversed},
        {"one packet seven places late", Moved(s, 5, 12)},
        {"the stream's first packet late", Moved(Moved(s, 0, 3), 0, 1)},
        {"a packet from the next frame first", Moved(s, 10, 8)},
        {"a repeat", [&] {
             // Index 2 comes again behind index 3, while frame 0 still lacks its marker. The copy
             // must neither be appended to the frame nor count as a drop.
             std::vector<Sent> r = s;
             r.insert(r.begin() + 4, s[2]);
             return r;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = Assemble(c.arrivals);
        // Fatal, since the loop below indexes four frames.
        ASSERT_EQ(out.frames.size(), 4u);
        for (int f = 0; f < 4; ++f) EXPECT_EQ(out.frames[size_t(f)], Whole(f, 5));
        EXPECT_EQ(out.dropped, 0);
    }
}

TEST(RtpFrameAssembler, AFrameWithAGapIsDroppedAndCountedAndTheOthersArriveWhole) {
    struct Case {
        const char* name;
        std::vector<size_t> lost;   // indexes into the stream of 5 frames of 4 packets
        std::vector<int> expected;  // frames delivered
    };
    // Frame f holds indexes 4f to 4f + 3. Index 7 is frame 1's marker and 8 is frame 2's first
    // packet: losing either one costs one frame, losing both costs two.
    const Case cases[] = {
        {"inside a frame", {5}, {0, 2, 3, 4}},
        {"a frame's marker", {7}, {0, 2, 3, 4}},
        {"a frame's first packet", {8}, {0, 1, 3, 4}},
        {"a marker and the next first packet", {7, 8}, {0, 3, 4}},
        // Without a pack header nothing tells whether the gap also took the next frame's start.
        {"a whole frame", {4, 5, 6, 7}, {0, 3, 4}},
        {"two frames apart", {1, 14}, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One frame more, whose packets show the gaps before them.
        std::vector<Sent> s = Without(Stream(7, 4), c.lost);
        const Outcome out = Assemble(s);
        std::vector<std::string> expected;
        for (const int f : c.expected) expected.push_back(Whole(f, 4));
        // Frames 5 and 6 lie behind every loss in the table, so they are expected in each case.
        for (int f = 5; f < 7; ++f) expected.push_back(Whole(f, 4));
        EXPECT_EQ(out.frames, expected);
        // In the row with four losses, frames 1 and 2 are missing, which makes this 2. Only frame
        // 2 had packets that arrived, so the counter stands at 1.
        const long lostFrames = 7 - static_cast<long>(expected.size());
        // A frame lost whole never shows: only frames with some of their packets are counted.
        EXPECT_EQ(out.dropped, c.lost.size() == 4 ? lostFrames - 1 : lostFrames);
    }
}

// After a frame lost whole, the gap may have taken the next frame's start too: the next frame
// is kept when its first packet shows a frame's start, whatever the stream carries.
TEST(RtpFrameAssembler, AfterAFrameLostWholeTheNextIsKeptWhenItsFirstPacketOpensAFrame) {
    // Takes numbers, not a literal, so that zero bytes stay in the string instead of ending it.
    const auto bytes = [](std::initializer_list<int> list) {
        std::string out;
        for (int b : list) out += static_cast<char>(b);
        return out;
    };
    // Five bytes, matching the header length of 5 given just before them in the row that uses
    // them; the picture data begins right after.
    const std::string pts(5, '\x21');
    struct Case {
        const char* name;
        std::string head;  // the first bytes of the next frame's first packet
        // True: frame 2 is delivered and nothing is counted. False: it is discarded and counted
        // once.
        bool kept;
    } cases[] = {
        {"a pack header", bytes({0, 0, 1, 0xBA, 0x44}), true},
        {"a sound PES packet (G.711 of a camera)", bytes({0, 0, 1, 0xC0, 0x01, 0x48}), true},
        {"a video PES packet opening a picture",
         bytes({0, 0, 1, 0xE0, 0, 0, 0x80, 0x80, 5}) + pts + bytes({0, 0, 0, 1, 0x09, 0xF0}),
         true},
        {"a video PES packet in the middle of a picture",
         bytes({0, 0, 1, 0xE0, 0, 0, 0x80, 0, 0, 0, 0, 1, 0x41, 0x3A}), false},
        {"an access unit delimiter", bytes({0, 0, 0, 1, 0x09, 0xF0}), true},
        {"a sequence parameter set", bytes({0, 0, 0, 1, 0x67, 0x42}), true},
        {"a picture's first slice", bytes({0, 0, 1, 0x65, 0x88}), true},
        {"a later slice of the picture", bytes({0, 0, 1, 0x41, 0x3A}), false},
        {"a plain middle part", "2.0,", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> frames;
        auto dropped = std::make_shared<std::atomic<long>>(0);
        RtpFrameAssembler assembler(
            [&](const uint8_t* frame, size_t size, const RtpPacket&) {
                frames.emplace_back(reinterpret_cast<const char*>(frame), size);
            },
            dropped);
        // Frames 0, 2 and 3: frame 1 (sequence numbers 3 and 4) is lost; frame 3's packets
        // show the gap.
        struct Arrival {
            uint16_t sequence;
            int frame;
            bool marker;
            std::string payload;
        };
        std::vector<Arrival> arrivals = {
            {1, 0, false, "0.0,"}, {2, 0, true, "0.1,"}, {5, 2, false, c.head}, {6, 2, true, "2.1,"}};
        // Sequence numbers 7 to 14, with the marker on the last. A packet seven places late is
        // still accepted, so a gap needs a run of packets behind it before it is given up.
        for (uint16_t p = 0; p < 8; ++p)
            arrivals.push_back({static_cast<uint16_t>(7 + p), 3, p == 7, "3." + std::to_string(p) + ","});
        for (const Arrival& a : arrivals) {
            std::string packetBytes = RtpTestPacket(42, a.sequence, a.marker, a.payload);
            const auto timestamp = static_cast<uint32_t>(a.frame) * 3600;
            for (int i = 0; i < 4; ++i)
                packetBytes[4 + i] = static_cast<char>(timestamp >> (24 - 8 * i));
            RtpPacket packet;
            const auto* data = reinterpret_cast<const uint8_t*>(packetBytes.data());
            ASSERT_EQ(packet.Parse(data, packetBytes.size()), RtpParseResult::kOk);
            assembler.Push(packet, data, packetBytes.size());
        }
        std::vector<std::string> expected = {"0.0,0.1,"};
        if (c.kept) expected.push_back(c.head + "2.1,");
        expected.push_back("3.0,3.1,3.2,3.3,3.4,3.5,3.6,3.7,");
        EXPECT_EQ(frames, expected);
        // Frame 1 never adds to the count, as none of its packets arrived; the 1 stands for frame
        // 2.
        EXPECT_EQ(*dropped, c.kept ? 0 : 1);
    }
}

TEST(RtpFrameAssembler, UnderLossEveryProgramStreamFrameWithAllItsPacketsArrives) {
    constexpr int kFrames = 200;
    constexpr int kParts = 3;
    const std::vector<Sent> sent = Stream(kFrames, kParts);
    // About one packet in ten lost, in a fixed pattern with single losses, runs and frames lost
    // whole; the last frame arrives whole to show the gaps before it.
    std::vector<size_t> lost;
    // A fixed seed and wrapping unsigned arithmetic give the same losses on every run.
    uint32_t draw = 12345;
    // Stops before the last three packets, which keeps frame 199 whole.
    for (size_t i = 0; i + kParts < sent.size(); ++i) {
        draw = draw * 1103515245u + 12345u;
        if ((draw >> 16) % 10 == 0) lost.push_back(i);
    }
    // Indexes 30 to 32 are frame 10, and 60 to 65 are frames 20 and 21: one frame lost whole, then
    // two in a row.
    for (size_t i : {size_t(30), size_t(31), size_t(32), size_t(60), size_t(61), size_t(62),
                     size_t(63), size_t(64), size_t(65)}) {
        // A repeated index would make `Without` erase a neighbouring packet as well. The appended
        // indexes are also why the list is sorted afterwards.
        if (std::find(lost.begin(), lost.end(), i) == lost.end()) lost.push_back(i);
    }
    std::sort(lost.begin(), lost.end());
    std::vector<std::string> expected;
    for (int f = 0; f < kFrames; ++f) {
        const auto first = size_t(f * kParts);
        const bool whole = std::none_of(lost.begin(), lost.end(),
                                        [&](size_t i) { return i >= first && i < first + kParts; });
        if (whole) expected.push_back(Whole(f, kParts, true));
    }
    // With pack headers on, a first packet behind a gap can be recognised, so a loss must not cost
    // the intact frame after it.
    const Outcome out = Assemble(Without(sent, lost), true);
    EXPECT_EQ(out.frames, expected);
}

TEST(RtpFrameAssembler, SequenceNumbersWrapAround) {
    // The numbers run 65533, 65534, 65535, 0, 1 and so on. Number 0 arrives second, ahead of 65534
    // and 65535, so ordering by plain value would fail here.
    const Outcome out = Assemble(Moved(Stream(3, 3, 65533), 3, 1));
    ASSERT_EQ(out.frames.size(), 3u);
    EXPECT_EQ(out.frames[1], Whole(1, 3));
    EXPECT_EQ(out.dropped, 0);
}

TEST(RtpFrameAssembler, APacketLaterThanTheWindowIsDroppedWithItsFrame) {
    // Packet 1 arrives behind packet 12, eleven places late. Frame 0 has been given up by then,
    // and the straggler must not raise the count again.
    const Outcome out = Assemble(Moved(Stream(5, 4), 1, 12));
    EXPECT_EQ(out.frames, (std::vector<std::string>{Whole(1, 4), Whole(2, 4), Whole(3, 4),
                                                    Whole(4, 4)}));
    EXPECT_EQ(out.dropped, 1);
}

TEST(RtpFrameAssembler, ASenderThatCountsAfreshIsFollowed) {
    std::vector<Sent> s = Stream(2, 3, 5000);
    // Numbers fall from 5005 back to 100 while frames, and with them timestamps, go on rising. The
    // eighth packet is number 107, part 1 of frame 4.
    for (Sent& p : Stream(4, 3, 100)) s.push_back({p.sequence, p.frame + 2, p.part, p.marker});
    const Outcome out = Assemble(s);
    // Seven packets from before the stream's place are taken for late ones; the eighth
    // starts the count afresh, in the middle of frame 4.
    EXPECT_EQ(out.frames, (std::vector<std::string>{Whole(0, 3), Whole(1, 3), Whole(5, 3)}));
    // Frame 4 alone is counted; the late-looking packets of frames 2 and 3 are not.
    EXPECT_EQ(out.dropped, 1);
}

TEST(RtpFrameAssembler, AFarJumpAheadDropsTheFrameUnderWay) {
    std::vector<Sent> s = Stream(1, 3);
    s.push_back({4, 1, 0, false});  // frame 1 under way
    // Numbers go from 4 to 1000. Frame 2 arrives complete, but without a pack header its first
    // packet cannot prove that it opens a frame; frame 3 follows a marker and is kept.
    for (Sent& p : Stream(2, 3, 1000)) s.push_back({p.sequence, p.frame + 2, p.part, p.marker});
    const Outcome out = Assemble(s);
    EXPECT_EQ(out.frames, (std::vector<std::string>{Whole(0, 3), Whole(3, 3)}));
    EXPECT_EQ(out.dropped, 2);  // frame 1 cut, frame 2 perhaps missing its head
}

}  // namespace rtp_frame_assembler_test
