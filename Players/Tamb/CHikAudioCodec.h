#pragma once
// The G.722 codec over HCNetSDK's frame coders: one SDK coder and one worker thread per
// running half.
#include <thread>

#include "Players/Tamb/CAudioCodecBase.h"

class CHikAudioCodec : public CAudioCodecBase {
public:
    explicit CHikAudioCodec(int format);
    // Stops both halves, so no worker outlives the codec.
    ~CHikAudioCodec() override;

    int InitEncoder() override;
    int EncodeFrame(const unsigned char* pcm, unsigned char* frame) override;
    void EncodeThread() override;
    int ReleaseEncoder() override;

    int InitDecoder() override;
    void DecodeThread() override;
    int DecodeFrame(const unsigned char* frame, unsigned char* pcm) override;
    int ReleaseDecoder() override;

private:
    // Set by Init, used by the half's worker, released after the worker is joined.
    void* encoder_;
    void* decoder_;
    std::thread encodeWorker_;  // joinable while the encode half runs
    std::thread decodeWorker_;  // joinable while the decode half runs
};
