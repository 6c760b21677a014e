#pragma once
// The platform's SIP stack: one sofia-sip NTA agent listening on UDP and TCP, run by one thread
// that this object owns. Every sofia call happens on that thread; other threads hand it work with
// Execute (waits) or Post (does not wait). Internal to the test platform library.
#include <sofia-sip/nta.h>
#include <sofia-sip/sip.h>
#include <sofia-sip/tport.h>

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kvtest {

class SipAgent {
public:
    // Answers one request: a status 100..699 for the agent to send, or 0 when the handler
    // answered itself (or keeps the request unanswered on purpose).
    using RequestHandler = std::function<int(nta_incoming_t* irq, const sip_t* sip)>;
    // The final answer to one of our requests; `sip` is null when the agent stopped first.
    using AnswerHandler = std::function<void(int status, const sip_t* sip)>;

    struct Request {
        std::string method = "MESSAGE";
        std::string requestUri;
        std::string from;  // out-of-dialog requests only
        std::string to;
        std::string contentType;
        std::string body;
        tport_t* tport = nullptr;  // the transport the peer reached us on; null lets sofia pick
    };

    SipAgent();
    ~SipAgent();
    SipAgent(const SipAgent&) = delete;
    SipAgent& operator=(const SipAgent&) = delete;

    // Listens on host:port (0 takes a free port, the same for UDP and TCP).
    bool Start(const std::string& host, int port, RequestHandler handler, std::string* error);
    // `beforeStop` runs on the SIP thread first, so that its owners release their sofia objects.
    void Stop(const std::function<void()>& beforeStop);
    int Port() const { return port_; }
    const std::string& Host() const { return host_; }

    // Runs `work` on the SIP thread and waits for it (runs it at once on the SIP thread itself);
    // does nothing once the agent has stopped. Not to be called while another thread stops it.
    void Execute(const std::function<void()>& work);
    // Queues `work` for the SIP thread; dropped once the agent stops.
    void Post(std::function<void()> work);

    // SIP thread only.
    nta_agent_t* Agent() const { return agent_; }
    // Makes the dialog of an incoming INVITE: later requests of the call go to `handler`.
    nta_leg_t* AcceptDialog(nta_incoming_t* irq, const sip_t* sip, RequestHandler handler);
    void CloseDialog(nta_leg_t* leg);
    bool Send(const Request& request, AnswerHandler onAnswer);
    bool SendInDialog(nta_leg_t* leg, const Request& request, AnswerHandler onAnswer);

    // The transport and the source ("ip:port") of an incoming request; the caller owns the
    // transport reference (tport_decref).
    tport_t* TransportOf(nta_incoming_t* irq) const;
    static std::string SourceOf(nta_incoming_t* irq);

private:
    struct LegContext {
        SipAgent* agent;
        RequestHandler handler;
    };
    struct Outgoing {
        SipAgent* agent;
        AnswerHandler onAnswer;
        nta_leg_t* ownLeg;  // the leg made for an out-of-dialog request, destroyed with it
    };

    void Run(std::promise<std::string>* started, RequestHandler handler);
    bool Create(nta_leg_t* leg, nta_leg_t* ownLeg, const Request& request, AnswerHandler onAnswer);
    void DrainPosted();
    void ReleaseAll();

    static int OnLegRequest(nta_leg_magic_t* magic, nta_leg_t* leg, nta_incoming_t* irq,
                            const sip_t* sip);
    static int OnAnswer(nta_outgoing_magic_t* magic, nta_outgoing_t* orq, const sip_t* sip);
    static void OnTimer(su_root_magic_t* magic, su_timer_t* timer, su_timer_arg_t* arg);

    std::string host_;
    std::atomic<int> port_{0};
    std::thread thread_;
    std::atomic<std::thread::id> sipThread_;
    std::atomic<bool> running_{false};

    // Owned by the SIP thread.
    su_root_t* root_ = nullptr;
    nta_agent_t* agent_ = nullptr;
    su_timer_t* timer_ = nullptr;
    std::map<nta_leg_t*, std::unique_ptr<LegContext>> legs_;
    std::map<nta_outgoing_t*, std::unique_ptr<Outgoing>> outgoing_;

    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;  // guarded by postedMutex_
    bool accepting_ = false;                    // guarded by postedMutex_
};

// The body of a request or an answer; empty when it has none.
std::string BodyOf(const sip_t* sip);

}  // namespace kvtest
