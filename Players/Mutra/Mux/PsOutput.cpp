/*
 * Wraps one H.264 frame or ready PES per call into program stream bytes in buffer_. Each call
 * queues a single block and multiplexes at once, so the queue is empty between calls and a block
 * that fails is not retried.
 */
#include "Players/Mutra/Mux/PsOutput.h"

#include "Players/Mutra/Mux/MuxParam.h"
#include "Players/Mutra/Queue/EsFrame.h"

PsOutput::PsOutput() : buffer_(new uint8_t[kBufferSize]), mux_(new MuxParam) {
    streamIndex_ = mux_->AddStream(std::make_unique<EsFormat>());
}

PsOutput::~PsOutput() = default;

int PsOutput::MuxFrame(const EsFrame& frame) {
    count_ = 0;
    if (frame.kind != EsFrame::kKeyFrame && frame.kind != EsFrame::kOtherFrame) return 0;
    Block block;
    // dts stays 0, so the PES header carries the PTS alone.
    block.pts = frame.pts;
    block.key = frame.kind == EsFrame::kKeyFrame ? 1 : 0;
    block.data = frame.data;
    mux_->QueueBlock(streamIndex_, std::move(block));
    count_ = mux_->Multiplex(MuxParam::Mode::kPacketize, buffer_.get(), kBufferSize);
    return count_;
}

int PsOutput::MuxPes(const uint8_t* pes, int length) {
    count_ = 0;
    if (!pes || length <= 0) return 0;
    Block block;
    block.key = 1;
    block.data.assign(pes, pes + length);
    mux_->QueueBlock(streamIndex_, std::move(block));
    count_ = mux_->Multiplex(MuxParam::Mode::kPassThrough, buffer_.get(), kBufferSize);
    return count_;
}
