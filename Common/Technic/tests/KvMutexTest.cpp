/*
 * Exercises the return codes of a lock, the exception it throws when it has no block, and mutual
 * exclusion between threads. A helper class sets the lock's block pointer to null to reach the
 * uninitialised state and puts the saved pointer back in its destructor.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "Common/Technic/KvMutex.h"

// Makes a lock look never initialised for the length of a test, then restores it.
class KvMutexTestAccess {
public:
    explicit KvMutexTestAccess(KvMutex& m) : m_(m), saved_(m.block_) { m.block_ = nullptr; }
    ~KvMutexTestAccess() { m_.block_ = saved_; }

private:
    KvMutex& m_;
    KvMutex::Block* saved_;
};

TEST(KvMutex, ConstructedLockIsInitialisedAndRecursive) {
    KvMutex m;
    EXPECT_TRUE(m.IsInit());
    EXPECT_EQ(m.Init(), -1);
    EXPECT_EQ(m.Lock(__FILE__, __LINE__), 0);
    EXPECT_EQ(m.Lock(__FILE__, __LINE__), 0);
    EXPECT_EQ(m.Unlock(), 0);
    EXPECT_EQ(m.Unlock(), 0);
}

TEST(KvMutex, UninitialisedLockThrowsTheExactTextAndRefusesUnlock) {
    KvMutex m;
    {
        KvMutexTestAccess cleared(m);
        EXPECT_FALSE(m.IsInit());
        EXPECT_EQ(m.Unlock(), -1);
        try {
            m.Lock("KvMutex.h", 42);
            FAIL() << "Lock did not throw";
        } catch (const std::runtime_error& e) {
            char expected[256];
            // The expected text holds the address cut to an unsigned int, so on a 64-bit build
            // only its low half appears.
            snprintf(expected, sizeof(expected),
                     "Mutex(0x%x) not initialized,lock at line 42 of KvMutex.h ",
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(&m)));
            EXPECT_EQ(std::string(e.what()), expected);
        }
    }
    EXPECT_TRUE(m.IsInit());
    EXPECT_EQ(m.Lock(__FILE__, __LINE__), 0);
    EXPECT_EQ(m.Unlock(), 0);
}

TEST(KvMutex, ThrowTextIsCutToItsBuffer) {
    KvMutex m;
    // Declared after the lock, so it is destroyed first and the lock's destructor finds its own
    // block again.
    KvMutexTestAccess cleared(m);
    const std::string longName(400, 'f');
    try {
        m.Lock(longName.c_str(), 1);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()).size(), 255u);
    }
}

TEST(KvMutexGuard, ExcludesOtherThreads) {
    KvMutex m;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 10000; ++i) {
            KvMutexGuard guard(m);
            // A plain int: without the guard the two threads could lose increments and end below 2
            // * 10000.
            ++counter;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}
