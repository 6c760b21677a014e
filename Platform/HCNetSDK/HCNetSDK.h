#pragma once
// Our stand-in for the device SDK's library set-up and talkback G.722 coding. The coding is
// FFmpeg's G.726 at 16 kbit/s on 8 kHz audio, resampled from and to 16 kHz: it keeps the
// SDK's frame sizes (1280 bytes of 16-bit mono PCM at 16 kHz to 80 bytes and back) but is not
// the devices' G.722, so it does not interoperate with devices.

extern "C" {

// 1 on success. Calls are counted; each Cleanup undoes one Init and fails (0) with none left.
int NET_DVR_Init();
int NET_DVR_Cleanup();

// A coder handle, or (void*)-1 when the coder cannot be made. Coders need no NET_DVR_Init.
void* NET_DVR_InitG722Encoder();
// bitRate is the coded stream's rate; 16000 is the one served.
void* NET_DVR_InitG722Decoder(int bitRate);

// 1280 bytes of PCM into one 80-byte frame; non-zero on success.
int NET_DVR_EncodeG722Frame(void* encoder, const unsigned char* pcm, unsigned char* frame);
// One 80-byte frame into 1280 bytes of PCM; non-zero on success.
int NET_DVR_DecodeG722Frame(void* decoder, const unsigned char* frame, unsigned char* pcm);

// Non-zero when the handle named a live coder of that kind.
int NET_DVR_ReleaseG722Encoder(void* encoder);
int NET_DVR_ReleaseG722Decoder(void* decoder);

}  // extern "C"

// Sizes and the failure handle, for callers in C++.
constexpr int kG722PcmFrameBytes = 1280;
constexpr int kG722CodedFrameBytes = 80;
constexpr int kG722DecoderBitRate = 16000;
inline void* G722InvalidHandle() { return reinterpret_cast<void*>(-1); }
