#pragma once
// A recording file on the local disk played in a window through the player adaptor: a player
// handle and nothing else (no stream, no thread, no status).
#include <atomic>

class CLocalFileChannel {
public:
    explicit CLocalFileChannel(long handle) : handle(handle) {}
    virtual ~CLocalFileChannel();
    CLocalFileChannel(const CLocalFileChannel&) = delete;
    CLocalFileChannel& operator=(const CLocalFileChannel&) = delete;

    // Tries the player types in order; 0, or the code of the last failing call.
    int Open(const char* path, long hwnd);
    // Stops and destroys the player; idempotent.
    void Stop();
    int Player() const { return player.load(); }
    long Handle() const { return handle; }

    // The player types tried, in order.
    static constexpr int kPlayerTypes[] = {96, 101, 99};

private:
    std::atomic<int> player{0};
    long handle;
};
