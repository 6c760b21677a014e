#pragma once
// The speakers: six slots of one block each, played in turn by a player thread. A block that
// finds its slot still queued is dropped, so the delay stays at six blocks.
#include <array>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

#include "Business/Talkback/TalkbackAudio.h"

class CWaveSound {
public:
    explicit CWaveSound(kvaudio::PcmBackend& backend);
    virtual ~CWaveSound();
    CWaveSound(const CWaveSound&) = delete;
    CWaveSound& operator=(const CWaveSound&) = delete;

    // False when already open or the device does not open. Opens paused.
    bool Open(const kvaudio::PcmFormat& format);
    // Starts playing what is queued and what comes.
    void Restart();
    // Copies the block into the next slot (a shorter one zero-filled, a longer one split over
    // several). False when closed or when a slot it needs is still queued (that part dropped).
    bool Play(const void* block, size_t length);
    void Close();

    bool IsOpen() const;
    unsigned long BlocksWritten() const;
    unsigned long BlocksFinished() const;

private:
    struct Slot {
        std::array<unsigned char, talkback::kBlockBytes> data{};
        bool queued = false;
    };

    bool PlayOne(const unsigned char* piece, size_t length);
    void PlayLoop();

    kvaudio::PcmBackend& backend_;
    std::mutex openClose_;  // serialises Open and Close
    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;                              // guarded by lock_
    bool paused_ = false;                            // guarded by lock_
    std::array<Slot, talkback::kBlockCount> slots_;  // guarded by lock_ while not queued
    unsigned long written_ = 0;                      // guarded by lock_
    unsigned long finished_ = 0;                     // guarded by lock_
    std::unique_ptr<kvaudio::PcmStream> device_;     // set and reset under openClose_
    std::thread player_;                             // started by Open, joined by Close
};
