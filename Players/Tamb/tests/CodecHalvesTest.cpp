// One codec half at a time through the exports: units, starts and stops, queue limits.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Players/Tamb/AudioCodecInterface.h"
#include "Players/Tamb/tests/TambTestSupport.h"

using tambtest::CodecRecorder;
using tambtest::CountingBytes;
using tambtest::HalfOps;
using tambtest::kDecodeHalf;
using tambtest::kEncodeHalf;

namespace {

// Parentheses matter here: braces would make a list of the two numbers instead of `times` copies
// of `size`.
std::vector<int> Repeat(int size, int times) { return std::vector<int>(times, size); }

// One run of pushes into one half. `callbacks` is the sum of the pushes divided by the half's
// input unit, rounded down.
struct PushCase {
    const char* name;
    const HalfOps* half;
    std::vector<int> pushes;
    size_t callbacks;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's name instead of its raw
// bytes.
void PrintTo(const PushCase& c, std::ostream* out) { *out << c.name; }

class PushesMakeWholeUnits : public testing::TestWithParam<PushCase> {};

// The stop joins the worker, so the count is final once it returns.
TEST_P(PushesMakeWholeUnits, OneCallbackPerWholeUnit) {
    const PushCase& c = GetParam();
    const HalfOps& half = *c.half;
    ASSERT_EQ(AC_Init(), kAcOk);
    const int handle = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(handle, 0);
    CodecRecorder recorder;
    ASSERT_EQ(half.start(handle, &CodecRecorder::Callback, &recorder), kAcOk);

    size_t total = 0;
    for (int size : c.pushes) total += size;
    // One byte more than pushed: empty pushes still point at data, null data being refused.
    const std::vector<unsigned char> data = CountingBytes(total + 1);
    size_t at = 0;
    for (int size : c.pushes) {
        ASSERT_EQ(half.push(handle, data.data() + at, size), kAcOk);
        at += size;
    }
    // Waiting before the stop means the test does not depend on the stop to work off queued units.
    // For zero callbacks the wait returns at once, and the exact count below catches a unit too
    // many.
    EXPECT_TRUE(recorder.WaitFor(c.callbacks));
    EXPECT_EQ(half.stop(handle), kAcOk);
    EXPECT_EQ(recorder.Count(), c.callbacks);
    EXPECT_TRUE(recorder.AllUnits(half.unitOut, handle));
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
}

// The remainder must stay queued and count towards the next unit: 1000 + 280 + 1279 bytes make one
// block of 1280 with 1279 over, and one more byte completes the second. Forty pieces of 37 are
// 1480 bytes, or 18 frames of 80 with 40 over. The runs of 1500 and 1100 single bytes push more
// often than the queue has blocks.
INSTANTIATE_TEST_SUITE_P(
    Pushes, PushesMakeWholeUnits,
    testing::Values(PushCase{"Pcm1000Then280", &kEncodeHalf, {1000, 280}, 1},
                    PushCase{"Pcm1279", &kEncodeHalf, {1279}, 0},
                    PushCase{"Pcm1000Then280Then1279", &kEncodeHalf, {1000, 280, 1279}, 1},
                    PushCase{"Pcm1000Then280Then1279Then1", &kEncodeHalf, {1000, 280, 1279, 1}, 2},
                    PushCase{"PcmEmpty", &kEncodeHalf, {0}, 0},
                    PushCase{"PcmThreeUnitsAndABit", &kEncodeHalf, {3 * 1280 + 5}, 3},
                    PushCase{"PcmEmptyBetween", &kEncodeHalf, {2560, 0, 1}, 2},
                    PushCase{"Pcm1280SingleBytes", &kEncodeHalf, Repeat(1, 1280), 1},
                    PushCase{"Pcm1500SingleBytes", &kEncodeHalf, Repeat(1, 1500), 1},
                    PushCase{"G722ThreeFrames", &kDecodeHalf, {80, 80, 80}, 3},
                    PushCase{"G722Short", &kDecodeHalf, {79}, 0},
                    PushCase{"G722ShortThenOne", &kDecodeHalf, {79, 1}, 1},
                    PushCase{"G722TenFramesAtOnce", &kDecodeHalf, {800}, 10},
                    PushCase{"G722PiecesOf37", &kDecodeHalf, Repeat(37, 40), 18},
                    PushCase{"G722SingleBytes", &kDecodeHalf, Repeat(1, 1100), 13}),
    [](const testing::TestParamInfo<PushCase>& info) { return std::string(info.param.name); });

// Runs each test below once per direction, through the table of exports and sizes that the
// parameter points to.
class CodecHalf : public testing::TestWithParam<const HalfOps*> {
protected:
    void SetUp() override { ASSERT_EQ(AC_Init(), kAcOk); }
    const HalfOps& Half() const { return *GetParam(); }
};

// A start with a format other than G.722 reports a bad argument, yet the half counts as started: a
// second start is refused as such, a push is queued, and it takes a stop to end it. Only the
// second stop finds nothing to stop.
TEST_P(CodecHalf, OtherFormatsKeepAQueueButGetNoCoder) {
    const int handle = AC_CreateCodec(kAcCodecType, 5);
    ASSERT_GT(handle, 0);
    CodecRecorder recorder;
    EXPECT_EQ(Half().start(handle, &CodecRecorder::Callback, &recorder), kAcErrBadArgument);
    EXPECT_EQ(Half().start(handle, &CodecRecorder::Callback, &recorder), kAcErrStarted);
    const std::vector<unsigned char> data = CountingBytes(Half().unitIn);
    EXPECT_EQ(Half().push(handle, data.data(), Half().unitIn), kAcOk);
    EXPECT_EQ(Half().stop(handle), kAcOk);
    EXPECT_EQ(Half().stop(handle), kAcErrUnknownHandle);
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
    EXPECT_EQ(recorder.Count(), 0u);
}

// Unlike an unsupported format, a null callback is turned down before the half counts as started,
// so there is nothing to stop and a proper start still works.
TEST_P(CodecHalf, NullCallbackLeavesTheHalfStopped) {
    const int handle = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(Half().start(handle, nullptr, nullptr), kAcErrBadArgument);
    EXPECT_EQ(Half().stop(handle), kAcErrUnknownHandle);
    CodecRecorder recorder;
    EXPECT_EQ(Half().start(handle, &CodecRecorder::Callback, &recorder), kAcOk);
    EXPECT_EQ(Half().stop(handle), kAcOk);
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
}

// The codec exists, but its half has no queue before the first start; the push then gets the same
// code as an unknown handle.
TEST_P(CodecHalf, PushBeforeAnyStartIsRefused) {
    const int handle = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(handle, 0);
    const std::vector<unsigned char> data = CountingBytes(Half().unitIn);
    EXPECT_EQ(Half().push(handle, data.data(), Half().unitIn), kAcErrUnknownHandle);
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
}

// A half of another format has a queue but no worker draining it, so the limits show exactly.
TEST_P(CodecHalf, QueueRefusesPushesBeyondItsLimit) {
    const int handle = AC_CreateCodec(kAcCodecType, 5);
    ASSERT_GT(handle, 0);
    CodecRecorder recorder;
    ASSERT_EQ(Half().start(handle, &CodecRecorder::Callback, &recorder), kAcErrBadArgument);
    const std::vector<unsigned char> data(Half().queueBytes + 1, 0x55);
    // A push is taken whole or not at all. The refused one leaves the queue empty, so limit - 1
    // bytes still fit; two more would be one over, and a single one fills it to the last byte.
    EXPECT_EQ(Half().push(handle, data.data(), Half().queueBytes + 1), kAcErrPushRefused);
    EXPECT_EQ(Half().push(handle, data.data(), Half().queueBytes - 1), kAcOk);
    EXPECT_EQ(Half().push(handle, data.data(), 2), kAcErrPushRefused);
    EXPECT_EQ(Half().push(handle, data.data(), 1), kAcOk);
    EXPECT_EQ(Half().push(handle, data.data(), 1), kAcErrPushRefused);
    EXPECT_EQ(Half().push(handle, data.data(), -1), kAcErrPushRefused);
    // Null is caught before the queue is asked, so it reports a bad argument even though the queue
    // is full.
    EXPECT_EQ(Half().push(handle, nullptr, 0), kAcErrBadArgument);
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
}

// Null data is refused as a bad argument and empty pushes are taken and count for nothing: one
// unit of real bytes after them codes exactly as those bytes alone.
TEST_P(CodecHalf, NullPushesAreRefusedAndEmptyOnesCountForNothing) {
    const int handle = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(handle, 0);
    CodecRecorder recorder;
    ASSERT_EQ(Half().start(handle, &CodecRecorder::Callback, &recorder), kAcOk);
    const std::vector<unsigned char> data = CountingBytes(Half().unitIn);
    EXPECT_EQ(Half().push(handle, nullptr, 0), kAcErrBadArgument);
    EXPECT_EQ(Half().push(handle, nullptr, Half().unitIn), kAcErrBadArgument);
    EXPECT_EQ(Half().push(handle, data.data(), 0), kAcOk);
    EXPECT_EQ(Half().push(handle, data.data(), Half().unitIn), kAcOk);
    EXPECT_TRUE(recorder.WaitFor(1));
    EXPECT_EQ(Half().stop(handle), kAcOk);
    // The reference comes from a fresh SDK coder fed the same unit, so any byte added by the
    // earlier pushes would change the result.
    EXPECT_EQ(recorder.Bytes(), tambtest::CodeWithSdk(Half(), data));
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
}

TEST_P(CodecHalf, RestartDropsBytesQueuedBeforeTheStop) {
    const int handle = AC_CreateCodec(kAcCodecType, kAcFormatG722);
    ASSERT_GT(handle, 0);
    CodecRecorder before;
    ASSERT_EQ(Half().start(handle, &CodecRecorder::Callback, &before), kAcOk);
    // One byte short of a unit, so the worker cannot code it and it is still queued at the stop.
    const std::vector<unsigned char> stale(Half().unitIn - 1, 0xA5);
    ASSERT_EQ(Half().push(handle, stale.data(), static_cast<int>(stale.size())), kAcOk);
    ASSERT_EQ(Half().stop(handle), kAcOk);

    CodecRecorder after;
    ASSERT_EQ(Half().start(handle, &CodecRecorder::Callback, &after), kAcOk);
    const std::vector<unsigned char> fresh = CountingBytes(Half().unitIn);
    ASSERT_EQ(Half().push(handle, fresh.data(), Half().unitIn), kAcOk);
    EXPECT_TRUE(after.WaitFor(1));
    EXPECT_EQ(Half().stop(handle), kAcOk);
    EXPECT_EQ(before.Count(), 0u);
    // Had the stale bytes survived, the first unit would be made of them plus one fresh byte, and
    // would differ from the reference.
    EXPECT_EQ(after.Bytes(), tambtest::CodeWithSdk(Half(), fresh));
    EXPECT_EQ(AC_DestoryCodec(handle), kAcOk);
}

// The parameters are pointers, so the half's own name is used to make the test names readable.
INSTANTIATE_TEST_SUITE_P(Halves, CodecHalf, testing::Values(&kEncodeHalf, &kDecodeHalf),
                         [](const testing::TestParamInfo<const HalfOps*>& info) {
                             return std::string(info.param->name);
                         });

}  // namespace
