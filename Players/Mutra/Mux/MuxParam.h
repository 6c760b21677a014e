#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "Players/Mutra/Mux/Block.h"
#include "Players/Mutra/Mux/EsFormat.h"

class BitWriter;

// MPEG-2 program stream multiplexer state: up to seven streams, each a FIFO of
// blocks, written out pack by pack in DTS order.
class MuxParam {
public:
    static constexpr int kMaxStreams = 7;
    static constexpr int64_t kDtsDelay = 90000;  // the SCR runs one second behind the PTS
    static constexpr int kPesPayloadLimit = 65500;

    enum class Mode {
        kPacketize,    // a block is an elementary stream frame, cut into PES packets
        kPassThrough,  // a block is ready PES bytes, written behind the headers
    };

    MuxParam();
    MuxParam(const MuxParam&) = delete;
    MuxParam& operator=(const MuxParam&) = delete;

    void ResetMux();
    // The new stream's index (1, 2, ...), or -1 when seven streams are there.
    int AddStream(std::unique_ptr<EsFormat> format);
    bool QueueBlock(int streamIndex, Block block);
    // Writes the waiting blocks into `out`; the bytes written. A block that does not
    // fit, or fails to write, is dropped whole and ends the call.
    int Multiplex(Mode mode, uint8_t* out, int capacity);

private:
    struct Stream {
        int index = 0;
        std::unique_ptr<EsFormat> format;
        std::deque<Block> fifo;
    };

    Stream* NextStream();
    bool WriteBlock(Mode mode, const Stream& stream, const Block& block, BitWriter& w) const;
    bool WritePackHeader(BitWriter& w, int64_t pts) const;
    bool WriteSystemHeader(BitWriter& w) const;
    bool WriteProgramStreamMap(BitWriter& w) const;
    bool PacketizeEs(BitWriter& w, const EsFormat& format, const Block& block) const;

    std::mutex lock_;
    std::vector<Stream> streams_;  // guarded by lock_
    int64_t bitrate_ = 0;          // guarded by lock_; sum of (bitrate + 1000)
    uint32_t crcTable_[256];
};
