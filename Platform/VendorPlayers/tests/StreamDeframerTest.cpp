/*
 * Checks that the deframer gives back exactly the stream inside vendor framing, however its input
 * is cut up. Each case builds an input and the output expected from it, and Deframe feeds the one
 * in pieces of several sizes and collects the other. The later tests set the limits for junk and
 * frame length low to check both sides of them, or run far past the default frame limit.
 */
#include <gtest/gtest.h>

#include "Platform/VendorPlayers/Core/StreamDeframer.h"
#include "Platform/VendorPlayers/tests/StandInMedia.h"

using standin::Bytes;
using standin::Junk;

namespace {

// Neighbouring bytes differ by 7 modulo 256, so two zeros never meet and no start code arises by
// chance. The vendor marks cannot either: 'D' and 'H', for example, are 4 apart.
Bytes Pattern(size_t n, uint8_t seed) {
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

Bytes Dhav(uint8_t type, const Bytes& payload, bool tail = true) {
    // The rest of the head is filled with 0x55, so head bytes that leak into the output break the
    // comparison.
    Bytes frame(type == 0xFD ? 40 : type == 0xFC ? 32 : 24, 0x55);
    frame[0] = 'D', frame[1] = 'H', frame[2] = 'A', frame[3] = 'V';
    frame[4] = type;
    frame.insert(frame.end(), payload.begin(), payload.end());
    if (tail) {
        Bytes end = {'d', 'h', 'a', 'v', 0, 0, 0, 0};
        // The length counts head, payload and the 8 bytes of the tail, lowest byte first. Only the
        // tailed form carries it.
        Put32(end, 4, static_cast<uint32_t>(frame.size() + 8));
        frame.insert(frame.end(), end.begin(), end.end());
    }
    return frame;
}

Bytes operator+(const Bytes& a, const Bytes& b) { return standin::Join(a, b); }

// Transport packets: the sync byte every 188 bytes.
Bytes Transport(size_t packets) {
    Bytes bytes = Pattern(188 * packets, 6);
    // The pattern also yields 0x47 inside a packet, first at byte 119: 6 + 119 x 7 = 839, whose
    // low byte is 71. One sync byte therefore does not prove a packet start; only the spacing of
    // 188 does.
    for (size_t i = 0; i < bytes.size(); i += 188) bytes[i] = 0x47;
    return bytes;
}

// Feeds in pieces of the given size and takes everything out.
Bytes Deframe(const Bytes& input, size_t piece,
              size_t maxFrame = vpcore::StreamDeframer::kMaxDhavFrame,
              size_t maxJunk = vpcore::StreamDeframer::kMaxJunk) {
    vpcore::StreamDeframer deframer(maxFrame, maxJunk);
    Bytes out;
    uint8_t chunk[333];
    // Take is called until it gives 0 before the next piece goes in. Nothing tells the deframer
    // that the input is over, so what a test expects has to come out without a final flush; this
    // is why the last DHAV frame of an input has a tail.
    for (const Bytes& p : standin::Split(input, piece)) {
        deframer.Feed(p.data(), p.size());
        for (size_t n; (n = deframer.Take(chunk, sizeof chunk)) > 0;)
            out.insert(out.end(), chunk, chunk + n);
    }
    return out;
}

TEST(StreamDeframerTest, UnwrapsWhatVendorsPutAroundTheStream) {
    const Bytes ps = Bytes{0, 0, 1, 0xBA} + Pattern(500, 1);
    const Bytes key = Pattern(300, 2);
    const Bytes other = Pattern(120, 3);
    // A payload that happens to hold a tail mark with a wrong length stays payload.
    const Bytes tricky = Pattern(50, 4) + Bytes{'d', 'h', 'a', 'v', 9, 0, 0, 0} + Pattern(20, 5);
    struct Case {
        const char* what;
        Bytes input;
        Bytes output;
    };
    // In the false-tail case the mark ends 32 + 50 + 8 = 90 bytes into the frame but claims a
    // length of 9. The real tail closes the frame at 32 + 78 + 8 = 118 bytes.
    const Case cases[] = {
        {"plain bytes pass unchanged", ps, ps},
        {"an IMKH head is dropped", standin::ImkhHead() + ps, ps},
        {"DHAV frames give their payload", Dhav(0xFD, key) + Dhav(0xFC, other), key + other},
        {"sound frames are skipped",
         Dhav(0xFD, key) + Dhav(0xF0, Pattern(64, 9)) + Dhav(0xFC, other), key + other},
        {"a false tail inside the payload", Dhav(0xFC, tricky) + Dhav(0xFC, other), tricky + other},
        {"a frame without a tail ends at the next", Dhav(0xFD, key, false) + Dhav(0xFC, other),
         key + other},
        {"noise before the first frame is skipped",
         Bytes{'D', 'H', 'A', 'V'} + Dhav(0xFD, key) + Pattern(7, 1) + Dhav(0xFC, other),
         key + other},
        {"a transport stream passes unchanged", Transport(4), Transport(4)},
        {"an elementary stream passes unchanged", Bytes{0, 0, 0, 1, 9} + key,
         Bytes{0, 0, 0, 1, 9} + key},
    };
    for (const Case& c : cases) {
        // Single bytes split each mark and length field, 37 cuts at shifting places, and 100000
        // delivers a whole input at once.
        for (size_t piece : {size_t(1), size_t(37), size_t(100000)})
            EXPECT_EQ(Deframe(c.input, piece), c.output) << c.what << ", pieces of " << piece;
    }
}

TEST(StreamDeframerTest, JunkBeforeTheStreamIsSkippedToTheNextStartCode) {
    const Bytes ps = Bytes{0, 0, 1, 0xBA} + Pattern(500, 1);
    const Bytes key = Pattern(300, 2);
    const Bytes junk = Junk(70 * 1024);
    struct Case {
        const char* what;
        Bytes input;
        Bytes output;
    };
    const Case cases[] = {
        {"a pack header", junk + ps, ps},
        {"an IMKH head", junk + standin::ImkhHead() + ps, ps},
        {"DHAV frames", junk + Dhav(0xFD, key) + Dhav(0xFC, key), key + key},
        {"transport packets", junk + Transport(5), Transport(5)},
        // A lone sync byte or a mark that starts no frame is junk too.
        {"false starts", junk + Bytes{0x47} + Bytes{'D', 'H', 'A', 'V', 0x11} + ps, ps},
        {"junk after an IMKH head", standin::ImkhHead() + junk + ps, ps},
    };
    // The output must not depend on whether the junk arrives along with the start code or long
    // before it.
    for (const Case& c : cases) {
        for (size_t piece : {size_t(1), size_t(377), size_t(1000000)})
            EXPECT_EQ(Deframe(c.input, piece), c.output) << c.what << ", pieces of " << piece;
    }
}

TEST(StreamDeframerTest, JunkUpToTheLimitIsSkippedAndLongerJunkPassesWhole) {
    constexpr size_t kLimit = 5000;
    const Bytes ps = Bytes{0, 0, 1, 0xBA} + Pattern(500, 1);
    // The start code at the last position still searched.
    const Bytes within = Junk(kLimit - 1) + ps;
    // With 4999 bytes of junk the start code is still found; with 5000 it lies one position too
    // far, and the whole input comes out, junk included.
    const Bytes beyond = Junk(kLimit) + ps;
    for (size_t piece : {size_t(1), size_t(999), size_t(100000)}) {
        EXPECT_EQ(Deframe(within, piece, vpcore::StreamDeframer::kMaxDhavFrame, kLimit), ps);
        EXPECT_EQ(Deframe(beyond, piece, vpcore::StreamDeframer::kMaxDhavFrame, kLimit), beyond);
    }
}

TEST(StreamDeframerTest, FramesAtTheLimitAreKeptAndLongerOnesDroppedHoweverTheyArrive) {
    // The limit counts the whole frame, not just its payload: 40 bytes of head, 952 of payload and
    // 8 of tail make exactly 1000.
    constexpr size_t kLimit = 1000;
    const Bytes next = Dhav(0xFC, Pattern(40, 2));
    // With a tail: the frame is limit bytes long, or one more.
    const Bytes fits = Pattern(kLimit - 40 - 8, 3);
    // A payload of 953 bytes makes the frame 1001 long, so nothing of it may come out.
    const Bytes tooLong = Pattern(kLimit - 40 - 7, 3);
    // Without a tail the frame ends where the next starts, which is known a few bytes later.
    const Bytes fitsUntailed = Pattern(kLimit - 40, 4);
    // With no tail to count, 40 + 961 = 1001 is again one byte over.
    const Bytes longUntailed = Pattern(kLimit - 39, 4);
    struct Case {
        const char* what;
        Bytes input;
        Bytes output;
    };
    const Case cases[] = {
        {"tailed, at the limit", Dhav(0xFD, fits) + next, fits + Pattern(40, 2)},
        {"tailed, one over", Dhav(0xFD, tooLong) + next, Pattern(40, 2)},
        {"untailed, at the limit", Dhav(0xFD, fitsUntailed, false) + next,
         fitsUntailed + Pattern(40, 2)},
        {"untailed, one over", Dhav(0xFD, longUntailed, false) + next, Pattern(40, 2)},
    };
    for (const Case& c : cases) {
        // Sizes run 1, 62, 123 and on to 1099. The inputs are 1080 or 1081 bytes long, so the last
        // size delivers a frame and its successor in one piece.
        for (size_t piece = 1; piece <= 1100; piece += 61)
            EXPECT_EQ(Deframe(c.input, piece, kLimit), c.output)
                << c.what << ", pieces of " << piece;
    }
}

// Once the limit is passed the rest of the frame is searched once, not again at every byte.
TEST(StreamDeframerTest, AFrameFarPastTheLimitIsGivenUpInOnePass) {
    Bytes endless = Dhav(0xFD, Pattern(10, 1), false);
    // The filler 0x11 forms no mark, so the frame has no end before the next one starts. At 4096
    // bytes a piece, the 256 KiB past the limit take 64 more feeds.
    endless.resize(vpcore::StreamDeframer::kMaxDhavFrame + 256 * 1024, 0x11);
    const Bytes next = Dhav(0xFC, Pattern(40, 2));
    EXPECT_EQ(Deframe(endless + next, 4096), Pattern(40, 2));
}

TEST(StreamDeframerTest, AFrameThatNeverEndsIsGivenUpWithoutGrowingForever) {
    Bytes endless = Dhav(0xFD, Pattern(10, 1), false);
    endless.resize(vpcore::StreamDeframer::kMaxDhavFrame + 1000, 0x11);
    const Bytes next = Dhav(0xFC, Pattern(40, 2));
    // The frame after the abandoned one must come out whole, so giving up may not swallow the next
    // head. Here the excess is 1000 bytes, far less than one piece.
    EXPECT_EQ(Deframe(endless + next, 65536), Pattern(40, 2));
}

}  // namespace
