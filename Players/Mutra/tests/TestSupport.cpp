/*
 * Holds what the tests share: sinks that collect results from worker threads, a small program
 * stream reader, and helpers for byte buffers and files. A sink's callback copies the data under a
 * lock and wakes WaitFor, after which the test takes a copy of the list. ReadProgramStream cuts a
 * stream into PsPacket records, on which VideoPayload, PackScr and PackMuxRate then work.
 */
#include "Players/Mutra/tests/TestSupport.h"


#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Players/Mutra/CMutra.h"

void TransformDeleter::operator()(CStreamTransform* t) const { CMutra::DestroyObject(t); }

void OutputSink::OnData(const void* data, int length, int /*reserved*/, void* user) {
    auto* self = static_cast<OutputSink*>(user);
    const auto* p = static_cast<const uint8_t*>(data);
    std::lock_guard<std::mutex> guard(self->lock_);
    // The bytes are copied, so they stay valid whatever the caller does with its buffer after the
    // callback.
    self->outputs_.emplace_back(p, p + length);
    self->arrived_.notify_all();
}

bool OutputSink::WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(lock_);
    // The predicate is tested before waiting, so results that came earlier count too. More than
    // `count` also satisfies it; false means the deadline passed.
    return arrived_.wait_for(lock, kDeadline, [&] { return outputs_.size() >= count; });
}

std::vector<Bytes> OutputSink::Outputs() {
    std::lock_guard<std::mutex> guard(lock_);
    return outputs_;
}

Bytes OutputSink::Joined() {
    Bytes all;
    // Outputs returns a copy that lives for the whole loop, so the lock is not held while joining.
    for (const Bytes& b : Outputs()) all.insert(all.end(), b.begin(), b.end());
    return all;
}

void FrameSink::OnFrame(const void* data, int length, int /*reserved*/, const FrameInfo* info,
                        void* user) {
    auto* self = static_cast<FrameSink*>(user);
    const auto* p = static_cast<const uint8_t*>(data);
    std::lock_guard<std::mutex> guard(self->lock_);
    // The frame info is copied as well, so info must point to a valid record here.
    self->frames_.push_back(ParsedFrame{Bytes(p, p + length), *info});
    self->arrived_.notify_all();
}

bool FrameSink::WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(lock_);
    return arrived_.wait_for(lock, kDeadline, [&] { return frames_.size() >= count; });
}

std::vector<ParsedFrame> FrameSink::Frames() {
    std::lock_guard<std::mutex> guard(lock_);
    return frames_;
}

// Packets are appended to the list. On false, those read before the bad one stay in it; an empty
// stream gives true and adds none.
bool ReadProgramStream(const Bytes& d, std::vector<PsPacket>& packets) {
    size_t i = 0;
    while (i < d.size()) {
        if (d.size() - i < 6 || d[i] != 0 || d[i + 1] != 0 || d[i + 2] != 1) return false;
        PsPacket packet;
        packet.id = d[i + 3];
        size_t size;
        if (packet.id == 0xBA) {
            if (d.size() - i < 14) return false;
            // The low three bits of byte 13 count the stuffing bytes behind the pack header; F8
            // means none.
            size = 14 + (d[i + 13] & 7);
        } else {
            // The length counts from behind its own field: 03 F0 is 1008, so the packet has 1014
            // bytes.
            size = 6 + static_cast<size_t>(d[i + 4] << 8 | d[i + 5]);
        }
        if (size > d.size() - i) return false;
        packet.bytes.assign(d.begin() + static_cast<long>(i),
                            d.begin() + static_cast<long>(i + size));
        const Bytes& b = packet.bytes;
        // Audio, video and private stream 1 carry a PES header with flags and time stamps. Other
        // packets, such as the system header and map, keep only their raw bytes.
        if ((packet.id & 0xE0) == 0xC0 || (packet.id & 0xF0) == 0xE0 || packet.id == 0xBD) {
            if (size < 9 || size < 9u + b[8]) return false;
            if (b[7] & 0x80) {
                packet.hasPts = true;
                // Drops the marker bits and joins the five parts. For 21 00 0B 7E 41 that is
                // 163840 + 16128 + 32 = 180000.
                packet.pts = static_cast<int64_t>(
                    (uint64_t{b[9]} >> 1 & 7) << 30 | uint64_t{b[10]} << 22 |
                    (uint64_t{b[11]} >> 1) << 15 | uint64_t{b[12]} << 7 | uint64_t{b[13]} >> 1);
            }
            packet.payload.assign(b.begin() + 9 + b[8], b.end());
        }
        packets.push_back(std::move(packet));
        i += size;
    }
    return true;
}

Bytes VideoPayload(const std::vector<PsPacket>& packets) {
    Bytes all;
    for (const PsPacket& p : packets) {
        if (p.id == 0xE0) all.insert(all.end(), p.payload.begin(), p.payload.end());
    }
    return all;
}

uint64_t PackScr(const PsPacket& pack) {
    const Bytes& b = pack.bytes;
    // The SCR sits in three groups split by marker bits. For 44 00 16 FC 84 the terms are 65536 +
    // 16384 + 8064 + 16 = 90000. The pack must be a full pack header.
    return (uint64_t{b[4]} >> 3 & 7) << 30 | (uint64_t{b[4]} & 3) << 28 | uint64_t{b[5]} << 20 |
           (uint64_t{b[6]} >> 3) << 15 | (uint64_t{b[6]} & 3) << 13 | uint64_t{b[7]} << 5 |
           uint64_t{b[8]} >> 3;
}

int PackMuxRate(const PsPacket& pack) {
    const Bytes& b = pack.bytes;
    // The 22-bit rate ends above two marker bits: 00 3A A7 gives 3712 + 41 = 3753.
    return b[10] << 14 | b[11] << 6 | b[12] >> 2;
}

Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Values run from 0x10 to 0xEF in steps of 7: seed 1 starts 11 18 1F. The pattern repeats every 32
// bytes.
Bytes Pattern(size_t length, uint8_t seed) {
    Bytes b(length);
    // Never 00 00 01: the pattern must not look like a start code to any scanner.
    for (size_t i = 0; i < length; ++i) b[i] = static_cast<uint8_t>(0x10 + (seed + i * 7) % 0xE0);
    return b;
}

// Overwrites bytes in place and does not grow the buffer: 1960 is stored as A8 07.
void PutLe16(Bytes& b, size_t offset, uint16_t v) {
    b[offset] = static_cast<uint8_t>(v);
    b[offset + 1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(Bytes& b, size_t offset, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        b[offset + static_cast<size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

Bytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty result, not an error.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const Bytes& data) {
    // An existing file is replaced. The stream closes on return, so a program started next reads
    // the full data.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}
