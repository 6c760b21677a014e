#pragma once
// The talkback area's door for the facade's three talkback operations.
class ITalkbackControl {
public:
    virtual ~ITalkbackControl() = default;
    virtual long StartTalkBack(const char* deviceId) = 0;
    virtual long StopTalkBack() = 0;
    // True while a talkback runs, with its device id copied when it fits in length bytes.
    virtual bool IsStartTalkBack(char* deviceId, int length) = 0;
};
