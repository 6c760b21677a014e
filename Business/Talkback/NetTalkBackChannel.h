#pragma once
// The talkback's way to the business manager's net interface: each call goes to the net
// interface as it stands at that moment (none before CreateServer and after DestroyServer).
#include <functional>
#include <memory>

#include "Business/Talkback/ITalkBackChannel.h"

class INetInterface;

class NetTalkBackChannel : public ITalkBackChannel {
public:
    // Every operation without a net interface.
    static constexpr long kErrNoNetInterface = -1;

    using NetSource = std::function<std::shared_ptr<INetInterface>()>;

    explicit NetTalkBackChannel(NetSource net) : net_(std::move(net)) {}

    long StartTalkBack(const char* deviceId, TalkbackDataCallback callback, void* user) override;
    long StopTalkBack(long handle) override;
    long SendTalkBackData(long handle, unsigned char* data, int length) override;

private:
    const NetSource net_;
};
