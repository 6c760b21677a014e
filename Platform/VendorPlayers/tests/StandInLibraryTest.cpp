// What every stand-in library does around its ports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "Platform/VendorPlayers/Core/StandInLibrary.h"
#include "Platform/VendorPlayers/Core/StandInPort.h"
#include "Platform/VendorPlayers/tests/StandInMedia.h"

using standin::Bytes;

namespace {

// A port that tries to let itself go from its first picture.
class SelfReleasingPort final : public vpcore::StandInPort {
public:
    static constexpr bool kMadeOnFirstUse = true;
    static constexpr long kYes = 1;
    static constexpr long kNo = 0;
    static constexpr vpcore::ErrorCodes kErrors{1, 2, 3, 4, 5, 6, 7};

    explicit SelfReleasingPort(long port) : StandInPort(port, kErrors) {}
    ~SelfReleasingPort() override { Shutdown(); }

    void OnPicture(const vpcore::Picture&) override {
        if (tried_.exchange(true)) return;
        const bool released = vpcore::StandInLibrary<SelfReleasingPort>::Release(Number());
        answer.set_value({released, LastError()});
    }
    void OnSound(const vpcore::Sound&) override {}
    void OnFileEnd() override {}

    std::promise<std::pair<bool, uint32_t>> answer;

private:
    std::atomic<bool> tried_{false};
};

using Library = vpcore::StandInLibrary<SelfReleasingPort>;

// Its destruction would wait for the very thread the callback runs on.
TEST(StandInLibraryTest, APortCannotLetItselfGoFromItsOwnCallback) {
    constexpr long kPort = 7;
    std::shared_ptr<SelfReleasingPort> port = Library::Lookup(kPort);
    ASSERT_TRUE(port);
    std::future<std::pair<bool, uint32_t>> answer = port->answer.get_future();
    ASSERT_TRUE(port->OpenStream(0));
    ASSERT_TRUE(port->Play(0));
    const Bytes ps = standin::ReadFile(standin::ProgramStreamFile({"blue", 160, 120, 1.0, false}));
    ASSERT_TRUE(port->Input(ps.data(), ps.size()));
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const auto [released, error] = answer.get();
    EXPECT_FALSE(released);
    EXPECT_EQ(error, SelfReleasingPort::kErrors.order);
    // From any other thread it goes, once.
    port.reset();
    EXPECT_TRUE(Library::Release(kPort));
    EXPECT_FALSE(Library::Release(kPort));
}

}  // namespace
