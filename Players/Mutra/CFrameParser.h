#pragma once

// What a frame parser's callback is told about the bytes it gets.
struct FrameInfo {
    unsigned char audio;   // 1 for an audio packet, 0 for a video frame
    unsigned char notKey;  // video: 1 if it is not a key frame, 0 if it is
    unsigned char reserved1;
    unsigned char reserved2;
};

// Output of a frame parser: one video frame or one audio packet, valid only during the call.
typedef void (*FrameDataCallback)(const void* data, int length, int reserved, const FrameInfo* info,
                                  void* user);

// A program stream in, whole frames out. Made and destroyed only through CMutra.
class CFrameParser {
public:
    CFrameParser(const CFrameParser&) = default;
    CFrameParser& operator=(const CFrameParser&) = default;
    virtual ~CFrameParser() = default;

    // Queues whole program stream packets that begin at a packet start; 0, or -1.
    virtual int InputData(const void* data, int length) = 0;
    // Drops what is pending, then stores the callback; -1 when `fn` or `user` is null.
    virtual int SetDataCallback(FrameDataCallback fn, void* user) = 0;

protected:
    CFrameParser() = default;
};
