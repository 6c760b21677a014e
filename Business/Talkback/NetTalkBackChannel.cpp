/*
 * Forwards each talkback call to the net interface its source gives at that moment, or answers
 * kErrNoNetInterface when there is none.
 */
#include "Business/Talkback/NetTalkBackChannel.h"

#include "Business/INetInterface.h"

long NetTalkBackChannel::StartTalkBack(const char* deviceId, TalkbackDataCallback callback,
                                       void* user) {
    // The local shared pointer keeps the interface alive until the call returns, even if its owner
    // lets go meanwhile.
    const std::shared_ptr<INetInterface> net = net_();
    return net ? net->StartTalkBack(deviceId, callback, user) : kErrNoNetInterface;
}

long NetTalkBackChannel::StopTalkBack(long handle) {
    const std::shared_ptr<INetInterface> net = net_();
    return net ? net->StopTalkBack(handle) : kErrNoNetInterface;
}

long NetTalkBackChannel::SendTalkBackData(long handle, unsigned char* data, int length) {
    const std::shared_ptr<INetInterface> net = net_();
    return net ? net->SendTalkBackData(handle, data, length) : kErrNoNetInterface;
}
