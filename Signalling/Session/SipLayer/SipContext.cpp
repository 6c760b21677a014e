#include "Signalling/Session/SipLayer/SipContext.h"

#include <osipparser2/osip_port.h>

#include <mutex>

#include "Platform/SipStack/eXosip2.h"
#include "Signalling/Session/SipLayer/SipLayerResults.h"

SipContext::Lock::Lock(SipContext& owner) : life_(owner.life_), context_(owner.context_.load()) {
    if (context_ != nullptr) eXosip_lock(context_);
}

SipContext::Lock::~Lock() {
    if (context_ != nullptr) eXosip_unlock(context_);
}

SipContext::SipContext(eXosip_t* context, long serverId, std::string serverName,
                       std::string localIp, int port)
    : serverId_(serverId),
      serverName_(std::move(serverName)),
      localIp_(std::move(localIp)),
      port_(port),
      context_(context) {}

SipContext::~SipContext() { Close(); }

CallReference* SipContext::AttachReference(const Lock& lock, int callId,
                                           const CallReference& value) {
    if (lock.Get() == nullptr) return nullptr;
    auto& slot = references_[callId];
    slot = std::make_unique<CallReference>(value);
    eXosip_call_set_reference(lock.Get(), callId, slot.get());
    return slot.get();
}

CallReference* SipContext::FindReference(const Lock& lock, int callId) {
    if (lock.Get() == nullptr) return nullptr;
    auto it = references_.find(callId);
    return it == references_.end() ? nullptr : it->second.get();
}

void SipContext::ReleaseReference(const Lock& lock, int callId) {
    if (lock.Get() == nullptr) return;
    references_.erase(callId);
    eXosip_call_set_reference(lock.Get(), callId, nullptr);
}

void SipContext::Answer(int transactionId, int status) {
    Lock lock(*this);
    if (lock.Get() != nullptr) {
        eXosip_message_send_answer(lock.Get(), transactionId, status, nullptr);
    }
}

void SipContext::WakeEventWaiter() {
    std::shared_lock<std::shared_mutex> life(life_);
    if (eXosip_t* context = context_.load()) eXosip_wakeup_event(context);
}

void SipContext::Refuse(int transactionId) { Answer(transactionId, kSipRefuseStatus); }

void SipContext::RefuseInCall(int transactionId) {
    Lock lock(*this);
    if (lock.Get() != nullptr) {
        eXosip_call_send_answer(lock.Get(), transactionId, kSipRefuseStatus, nullptr);
    }
}

void SipContext::Close() {
    std::unique_lock<std::shared_mutex> exclusive(life_);
    eXosip_t* context = context_.exchange(nullptr);
    if (context == nullptr) return;
    eXosip_quit(context);
    osip_free(context);
    references_.clear();
}
