#pragma once
// The facade's talkback area: the talkback session on its sound devices, talking through the
// business manager's net interface.
#include <memory>

#include "Business/ITalkbackControl.h"
#include "Business/Talkback/NetTalkBackChannel.h"
#include "Business/Talkback/TalkBackSession.h"

class TalkbackControl : public ITalkbackControl {
public:
    TalkbackControl(NetTalkBackChannel::NetSource net, std::unique_ptr<kvaudio::PcmBackend> backend)
        : channel_(std::move(net)), session_(channel_, std::move(backend)) {}

    long StartTalkBack(const char* deviceId) override { return session_.StartTalkBack(deviceId); }
    long StopTalkBack() override { return session_.StopTalkBack(); }
    bool IsStartTalkBack(char* deviceId, int length) override {
        return session_.IsStartTalkBack(deviceId, length);
    }

private:
    NetTalkBackChannel channel_;  // before the session, which talks through it to its end
    TalkBackSession session_;
};
