// Stopping an idle SIP server: the listen thread sees the stop after at most one wait for
// events, so Stop must return well within 100 ms. And one MESSAGE from a session of one
// server to another server and its 200 back, on loopback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Signalling/Session/SipLayer/INotifier.h"
#include "Signalling/Session/SipLayer/SipLayer.h"
#include "Signalling/Session/SipLayer/SipServiceImpl.h"
#include "Signalling/Session/SipLayer/SipSessionImpl.h"

namespace {

// Only Stop is timed: the same server is started again in each iteration, and starting and
// settling happen while the timer is paused.
void BM_StopIdleServer(benchmark::State& state) {
    SipLayer::Init();
    auto server =
        SipLayer::CreateServer("3402000000", "127.0.0.1", 0, SipLayer::kUdp, "255.255.255.0");
    double worstMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        server->Start();
        // Idle: the listen thread is inside its wait for events when the stop comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        state.ResumeTiming();
        // A second clock beside the benchmark's own, which reports an average over the iterations:
        // one slow stop would vanish in that, so the largest is kept for worst_ms.
        auto begin = std::chrono::steady_clock::now();
        server->Stop();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        if (ms > worstMs) worstMs = ms;
    }
    state.counters["worst_ms"] = worstMs;
    SipLayer::DestroyServer(server->GetServerID());
}
// The count is fixed because the library sizes a run by timed work alone, and the paused 20 ms
// sleep would be repeated for each of many short stops. Forty rounds sleep 0.8 s in all.
BENCHMARK(BM_StopIdleServer)->Unit(benchmark::kMillisecond)->Iterations(40);

// Answers every peer request at once and counts the answers to ours.
class Echo : public INotifier {
public:
    int onRegister(SipSession*, int, int, int, const char*, const char*, int, int) override {
        return 0;
    }
    int onMessage(SipSession* session, int tid, const char*, int isAnswer, int, const char*,
                  int) override {
        // Zero marks a request from the other side, answered under its own tid; anything else is
        // the answer to a request of ours, and the waiting benchmark thread is woken.
        if (isAnswer == 0) {
            session->AnswerMessage(tid, 0, nullptr, 0);
            return 0;
        }
        std::lock_guard<std::mutex> guard(lock);
        ++answers;
        done.notify_all();
        return 0;
    }
    int onInvite(SipSession*, const char*, int, int, int, const char*, int) override { return 0; }
    int onAck(SipSession*, int, int, int, const char*, int) override { return 0; }
    int onInfo(SipSession*, int, int, int, int, const char*, int) override { return 0; }
    int onCallMessage(SipSession*, int, int, int, int, const char*, int) override { return 0; }
    int onBye(SipSession*, int, int, int) override { return 0; }

    std::mutex lock;
    std::condition_variable done;
    long answers = 0;  // guarded by lock
};

// Both ports are read from the servers, which were created with port 0, so call this after both
// have been started.
std::shared_ptr<SipSessionImpl> PeerOf(SipServer& server, SipServer& peer, const char* user) {
    auto s = std::static_pointer_cast<SipSessionImpl>(server.CreateSession());
    s->SetLocalUser(server.GetServerName());
    s->SetLocalIP("127.0.0.1");
    s->SetLocalPort(server.GetPort());
    s->SetRemoteUser(user);
    s->SetRemoteNatIP("127.0.0.1");
    s->SetRemoteNatPort(peer.GetPort());
    return s;
}

void BM_MessageRoundTrip(benchmark::State& state) {
    SipLayer::Init();
    Echo ours;
    Echo theirs;
    auto a = SipLayer::CreateServer("34020000001110000001", "127.0.0.1", 0, SipLayer::kUdp,
                                    "255.255.255.0");
    auto b = SipLayer::CreateServer("34020000002000000001", "127.0.0.1", 0, SipLayer::kUdp,
                                    "255.255.255.0");
    a->SetNotifier(&ours);
    b->SetNotifier(&theirs);
    a->Start();
    b->Start();
    auto sender = PeerOf(*a, *b, b->GetServerName());
    // The result is not kept: the call is made for the session it creates on b, with a as its
    // remote side.
    PeerOf(*b, *a, a->GetServerName());
    const char* body = "<?xml version=\"1.0\"?>\r\n<Notify><CmdType>Keepalive</CmdType></Notify>";
    long sent = 0;
    for (auto _ : state) {
        sender->SendMessage("MESSAGE", body, 0);
        ++sent;
        std::unique_lock<std::mutex> guard(ours.lock);
        // The predicate compares totals, so an answer that arrives before the wait begins is not
        // missed: the third trip needs answers to be at least 3. The 5 s limit keeps a lost answer
        // from blocking the run.
        ours.done.wait_for(guard, std::chrono::seconds(5), [&] { return ours.answers >= sent; });
    }
    // The servers were given plain pointers to ours and theirs, so they are destroyed while both
    // notifiers still exist.
    SipLayer::DestroyServer(a->GetServerID());
    SipLayer::DestroyServer(b->GetServerID());
}
BENCHMARK(BM_MessageRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
