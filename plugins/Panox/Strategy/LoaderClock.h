#pragma once
// How the tree's loaders tell time and wait between their rounds: the steady clock, or a
// test's clock that moves only when the test moves it, so that the second between rounds and
// the fifteen seconds a loader lingers pass without being waited out.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace panox {

class LoaderClock {
public:
    virtual ~LoaderClock() = default;
    // Milliseconds, wrapping as a 32-bit tick count.
    virtual uint32_t Now() = 0;
    // Returns after ms, or earlier once stop() holds after a Wake.
    virtual void Sleep(uint32_t ms, const std::function<bool()>& stop) = 0;
    // A sleeper's stop condition may have changed.
    virtual void Wake() = 0;

    // The steady clock, shared by every loader of the process.
    static LoaderClock& Steady();
};

// The test's clock: time moves by Advance; a test waits for the loaders to be asleep.
class ManualLoaderClock : public LoaderClock {
public:
    uint32_t Now() override;
    void Sleep(uint32_t ms, const std::function<bool()>& stop) override;
    void Wake() override;

    void Advance(uint32_t ms);
    // Waits until that many loaders sleep with their time still to come: a sleeper whose
    // time an Advance reached no longer counts, even before its thread woke.
    void WaitForSleepers(int count);
    int Sleepers();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    uint32_t now_ = 0;  // guarded by lock_
    std::multiset<uint32_t> sleepers_;  // guarded by lock_; when each sleeper is due
};

}  // namespace panox
