/*
 * Checks the object factory and the threading promises of the objects it makes: known types,
 * refused input, replaced callbacks, throttled input and shutdown. The input is small packs built
 * by Pack and pushed through Feed; the outputs return on a worker thread and land in an
 * OutputSink. Where a test needs data to pile up, GateSink stops the worker inside its first
 * callback, so the order is always WaitEntered, further feeding, then Release.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "Players/Mutra/CFrameParser.h"
#include "Players/Mutra/CMutra.h"
#include "Players/Mutra/CStreamTransform.h"
#include "Players/Mutra/tests/TestSupport.h"

namespace c_mutra_test {

// A callback that holds the worker inside it until released.
class GateSink {
public:
    // The first call reports its arrival and blocks until Release; later calls pass straight on to
    // the inner sink. The held data is recorded too, but only after the gate opens.
    static void OnData(const void* data, int length, int, void* user) {
        auto* self = static_cast<GateSink*>(user);
        if (!self->entered_) {
            self->entered_ = true;
            self->enteredPromise_.set_value();
            self->release_.wait();
        }
        OutputSink::OnData(data, length, 0, &self->sink_);
    }
    void WaitEntered() { ASSERT_EQ(enteredFuture_.wait_for(kDeadline), std::future_status::ready); }
    // To be called once per gate: a second set_value on the same promise throws.
    void Release() { releasePromise_.set_value(); }
    OutputSink& Sink() { return sink_; }

private:
    bool entered_ = false;  // the worker's alone
    std::promise<void> enteredPromise_;
    std::future<void> enteredFuture_ = enteredPromise_.get_future();
    std::promise<void> releasePromise_;
    std::shared_future<void> release_ = releasePromise_.get_future().share();
    OutputSink sink_;
};

// Gives 14 bytes: the start code 00 00 01 BA, then ten pattern bytes that cannot form another
// start code.
Bytes Pack(uint8_t seed) { return Bytes{0, 0, 1, 0xBA} + Pattern(10, seed); }

int Feed(CStreamTransform* t, const Bytes& b) {
    return t->InputData(b.data(), static_cast<int>(b.size()), 0);
}

TEST(CMutraTest, MakesOnlyTheKnownTypes) {
    for (int type = 0; type <= 8; ++type) {
        CStreamTransform* t = CMutra::CreateObject(type);
        EXPECT_EQ(t != nullptr, type >= 1 && type <= 7) << type;
        CMutra::DestroyObject(t);
    }
    for (int type : {0, 95, 96, 97, 98, 99, 100}) {
        CFrameParser* p = CMutra::CreateParserObject(type);
        EXPECT_EQ(p != nullptr, type == 96 || type == 99) << type;
        CMutra::DestroyParserObject(p);
    }
    CMutra::DestroyObject(nullptr);
    CMutra::DestroyParserObject(nullptr);
}

TEST(CMutraTest, RefusesEmptyInput) {
    for (int type = 1; type <= 7; ++type) {
        CStreamTransform* t = CMutra::CreateObject(type);
        const uint8_t byte = 0;
        EXPECT_EQ(t->InputData(nullptr, 10, 0), -1) << type;
        EXPECT_EQ(t->InputData(&byte, 0, 0), -1) << type;
        EXPECT_EQ(t->InputData(&byte, -5, 0), -1) << type;
        CMutra::DestroyObject(t);
    }
}

TEST(CMutraTest, NullUserIsRefusedAfterPendingDataIsDropped) {
    CStreamTransform* t = CMutra::CreateObject(1);
    GateSink gate;
    ASSERT_EQ(t->SetDataCallback(&GateSink::OnData, &gate), 0);
    const Bytes first = Pack(1);
    Feed(t, first);
    gate.WaitEntered();  // the one worker now sits in the callback
    // With the worker held, packs 2 and 3 can only wait in the queue. The refused call with a null
    // user drops them, while the registered callback and its user stay in force, so packs 1 and 4
    // are what comes out.
    Feed(t, Pack(2));
    Feed(t, Pack(3));
    EXPECT_EQ(t->SetDataCallback(&GateSink::OnData, nullptr), -1);
    EXPECT_EQ(t->SetDataCallback(nullptr, &gate), -1);
    gate.Release();
    const Bytes last = Pack(4);
    Feed(t, last);
    ASSERT_TRUE(gate.Sink().WaitFor(2));
    CMutra::DestroyObject(t);
    EXPECT_EQ(gate.Sink().Outputs(), (std::vector<Bytes>{first, last})) << "the old callback stays";
}

TEST(CMutraTest, SlowCallbackThrottlesInput) {
    CStreamTransform* t = CMutra::CreateObject(1);
    GateSink gate;
    t->SetDataCallback(&GateSink::OnData, &gate);
    Feed(t, Pack(1));
    gate.WaitEntered();
    // One chunk is 14 + 262144 = 262158 bytes, so four make 1048632, just over the 1048576 of 1
    // MiB.
    const Bytes big = Pack(2) + Bytes(256 * 1024, 0x11);
    auto producer = std::async(std::launch::async, [&] {
        for (int i = 0; i < 6; ++i) Feed(t, big);  // the fifth finds 1 MiB queued
    });
    // A bounded negative check: the producer must still be waiting.
    EXPECT_EQ(producer.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    // The gate must open before the test ends, as the destructor of a future from std::async waits
    // for its task.
    gate.Release();
    ASSERT_EQ(producer.wait_for(kDeadline), std::future_status::ready);
    // Seven outputs are the held pack and the six big chunks: throttling delays input but loses
    // none.
    ASSERT_TRUE(gate.Sink().WaitFor(7));
    CMutra::DestroyObject(t);
}

TEST(CMutraTest, DestroyingIdleWorkersReturns) {
    for (int type = 1; type <= 7; ++type) {
        OutputSink sink;
        CStreamTransform* t = CMutra::CreateObject(type);
        t->SetDataCallback(&OutputSink::OnData, &sink);
        Feed(t, Pack(1));  // starts the workers, which then wait on empty queues
        // Destroying on another thread lets a shutdown that hangs show up as a failed expectation
        // once kDeadline has passed.
        auto destroyed = std::async(std::launch::async, [t] { CMutra::DestroyObject(t); });
        EXPECT_EQ(destroyed.wait_for(kDeadline), std::future_status::ready) << type;
    }
    CFrameParser* p = CMutra::CreateParserObject(96);
    const Bytes pack = Pack(1);
    p->InputData(pack.data(), static_cast<int>(pack.size()));
    auto destroyed = std::async(std::launch::async, [p] { CMutra::DestroyParserObject(p); });
    EXPECT_EQ(destroyed.wait_for(kDeadline), std::future_status::ready);
}

}  // namespace c_mutra_test
