#pragma once

#include <cstdint>

// Writes bit fields most significant bit first into a fixed buffer. A write that
// would pass the capacity fails, and the writer stays failed.
class BitWriter {
public:
    BitWriter(uint8_t* buffer, int capacity);

    // The low `bits` bits of `value`.
    bool Write(int bits, uint64_t value);
    bool WriteBytes(const uint8_t* data, int length);  // at a byte boundary
    void Align();
    int Size() const { return pos_ + (mask_ != 0x80 ? 1 : 0); }
    bool Failed() const { return failed_; }
    uint8_t* Buffer() const { return buffer_; }

private:
    uint8_t* buffer_;
    int capacity_;
    int pos_ = 0;
    uint8_t mask_ = 0x80;
    bool failed_ = false;
};
