/*
 * Codes and decodes G.722 with the HCNetSDK frame coders, one worker thread per direction. Each
 * Init opens an SDK coder and then starts a worker that runs the base class's PumpUnits, which
 * gets a unit size in, a unit size out and the frame method to call. Each Release joins that
 * worker before giving the coder back, because the worker uses the handle without a lock.
 */
#include "Players/Tamb/CHikAudioCodec.h"

#include <system_error>

#include "Platform/HCNetSDK/HCNetSDK.h"
#include "Players/Tamb/TambLog.h"

namespace {

// Joins the worker, if any, then hands the SDK coder back.
void StopWorker(std::thread& worker, void*& coder, int (*release)(void*)) {
    // A worker that never started or was already joined is not joinable, so a second release does
    // nothing.
    if (worker.joinable()) worker.join();
    if (coder != G722InvalidHandle()) release(coder);
    coder = G722InvalidHandle();
}

}  // namespace

CHikAudioCodec::CHikAudioCodec(int format)
    : CAudioCodecBase(format), encoder_(G722InvalidHandle()), decoder_(G722InvalidHandle()) {}

// The stops belong here: in the base destructor the overrides are no longer reachable, and
// destroying a joinable std::thread calls std::terminate.
CHikAudioCodec::~CHikAudioCodec() {
    StopDecode();
    StopEncode();
}

int CHikAudioCodec::InitEncoder() {
    encoder_ = NET_DVR_InitG722Encoder();
    if (encoder_ == G722InvalidHandle()) {
        tamb::Log(tamb::kLogError, "海康设备：NET_DVR_InitG722Encoder调用失败！\n");
        return kAcErrSdk;
    }
    try {
        // The coder is stored before the thread starts, so the worker sees a valid handle.
        encodeWorker_ = std::thread(&CHikAudioCodec::EncodeThread, this);
    } catch (const std::system_error&) {
        return kAcErrNoMemory;  // the stop hands the coder back
    }
    return kAcOk;
}

int CHikAudioCodec::EncodeFrame(const unsigned char* pcm, unsigned char* frame) {
    if (pcm == nullptr || frame == nullptr) return kAcErrBadArgument;
    if (NET_DVR_EncodeG722Frame(encoder_, pcm, frame) != 0) return kAcOk;
    tamb::Log(tamb::kLogError, "海康设备：NET_DVR_EncodeG722Frame调用失败\n");
    return kAcErrSdk;
}

void CHikAudioCodec::EncodeThread() {
    PumpUnits(EncodeHalf(), kG722PcmFrameBytes, kG722CodedFrameBytes, &CAudioCodecBase::EncodeFrame);
}

int CHikAudioCodec::ReleaseEncoder() {
    StopWorker(encodeWorker_, encoder_, NET_DVR_ReleaseG722Encoder);
    return kAcOk;
}

int CHikAudioCodec::InitDecoder() {
    decoder_ = NET_DVR_InitG722Decoder(kG722DecoderBitRate);
    if (decoder_ == G722InvalidHandle()) {
        tamb::Log(tamb::kLogError, "海康设备：NET_DVR_InitG722Decoder调用失败！\n");
        return kAcErrSdk;
    }
    try {
        decodeWorker_ = std::thread(&CHikAudioCodec::DecodeThread, this);
    } catch (const std::system_error&) {
        return kAcErrNoMemory;
    }
    return kAcOk;
}

void CHikAudioCodec::DecodeThread() {
    PumpUnits(DecodeHalf(), kG722CodedFrameBytes, kG722PcmFrameBytes, &CAudioCodecBase::DecodeFrame);
}

int CHikAudioCodec::DecodeFrame(const unsigned char* frame, unsigned char* pcm) {
    if (frame == nullptr || pcm == nullptr) return kAcErrBadArgument;
    if (NET_DVR_DecodeG722Frame(decoder_, frame, pcm) != 0) return kAcOk;
    tamb::Log(tamb::kLogError, "海康设备：NET_DVR_DecodeG722Frame 调用失败\n");
    return kAcErrSdk;
}

int CHikAudioCodec::ReleaseDecoder() {
    StopWorker(decodeWorker_, decoder_, NET_DVR_ReleaseG722Decoder);
    return kAcOk;
}
