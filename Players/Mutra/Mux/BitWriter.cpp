/*
 * Fills a caller's buffer bit by bit, with pos_ naming the current byte and mask_ the next bit in
 * it; a failure sticks, so callers may check once after several writes.
 */
#include "Players/Mutra/Mux/BitWriter.h"

#include <cstring>

BitWriter::BitWriter(uint8_t* buffer, int capacity) : buffer_(buffer), capacity_(capacity) {}

bool BitWriter::Write(int bits, uint64_t value) {
    for (int i = bits - 1; i >= 0 && !failed_; --i) {
        if (pos_ >= capacity_) {
            failed_ = true;
            break;
        }
        // Each byte is cleared when its first bit is written, so the buffer may arrive
        // uninitialised.
        if (mask_ == 0x80) buffer_[pos_] = 0;
        if ((value >> i) & 1) buffer_[pos_] |= mask_;
        mask_ >>= 1;
        if (mask_ == 0) {
            mask_ = 0x80;
            ++pos_;
        }
    }
    return !failed_;
}

bool BitWriter::WriteBytes(const uint8_t* data, int length) {
    Align();
    if (failed_ || length < 0 || length > capacity_ - pos_) {
        failed_ = true;
        return false;
    }
    if (length > 0) std::memcpy(buffer_ + pos_, data, static_cast<size_t>(length));
    pos_ += length;
    return true;
}

void BitWriter::Align() {
    if (mask_ != 0x80) {
        mask_ = 0x80;
        ++pos_;
    }
}
