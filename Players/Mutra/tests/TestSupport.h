#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Players/Mutra/CFrameParser.h"

class CStreamTransform;

using Bytes = std::vector<uint8_t>;

// How long a test waits for another thread before it fails.
constexpr auto kDeadline = std::chrono::seconds(20);

// Gives a stream transform back to the library that made it.
struct TransformDeleter {
    void operator()(CStreamTransform* t) const;
};

// Collects what a stream transform's callback gets.
class OutputSink {
public:
    static void OnData(const void* data, int length, int reserved, void* user);
    // Waits (with a generous deadline) until `count` outputs have arrived.
    bool WaitFor(size_t count);
    std::vector<Bytes> Outputs();
    Bytes Joined();

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<Bytes> outputs_;  // guarded by lock_
};

struct ParsedFrame {
    Bytes data;
    FrameInfo info;
};

// Collects what a frame parser's callback gets.
class FrameSink {
public:
    static void OnFrame(const void* data, int length, int reserved, const FrameInfo* info,
                        void* user);
    bool WaitFor(size_t count);
    std::vector<ParsedFrame> Frames();

private:
    std::mutex lock_;
    std::condition_variable arrived_;
    std::vector<ParsedFrame> frames_;  // guarded by lock_
};

// One packet of a program stream as a demultiplexer sees it.
struct PsPacket {
    uint8_t id = 0;
    Bytes bytes;  // the whole packet
    bool hasPts = false;
    int64_t pts = 0;
    Bytes payload;  // PES: the bytes after the header
};

// Splits a program stream into packets; false when it loses the packet start.
bool ReadProgramStream(const Bytes& ps, std::vector<PsPacket>& packets);
// The payloads of the video PES packets, joined.
Bytes VideoPayload(const std::vector<PsPacket>& packets);
// SCR base of a pack header.
uint64_t PackScr(const PsPacket& pack);
int PackMuxRate(const PsPacket& pack);

Bytes operator+(Bytes a, const Bytes& b);
Bytes Pattern(size_t length, uint8_t seed);
void PutLe16(Bytes& b, size_t offset, uint16_t v);
void PutLe32(Bytes& b, size_t offset, uint32_t v);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& data);
