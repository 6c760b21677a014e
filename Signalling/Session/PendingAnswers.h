#pragma once
// Requests whose answer is a separate "ResponseStatus" MESSAGE from the peer, found by the
// SN the request carried. An entry lives from before the send until its answer arrives or
// its operation gives up, so a status for an SN nobody waits for changes nothing and two
// requests of one kind never take each other's status.
#include <ctime>
#include <map>
#include <mutex>
#include <string>

#include "Signalling/Session/KeyedAnswers.h"

namespace SOKEL_LIB {

struct PendingAnswer {
    int CmdType = 0;
    int SN = 0;
    std::clock_t stamp = std::clock();  // processor clock when the entry was made
};

class PendingAnswers {
public:
    using Answers = KeyedAnswers<std::string>;

    explicit PendingAnswers(StopSignal& stop) : answers_(stop) {}
    PendingAnswers(const PendingAnswers&) = delete;
    PendingAnswers& operator=(const PendingAnswers&) = delete;

    // Before the send: the entry of this SN (a former one of the same SN is replaced).
    void Add(int cmdType, int sn);
    // The status of sn, for an entry whose CmdType is routed by status answers: stored for
    // its waiter and the entry erased. false for an unknown SN or another CmdType, which
    // stays in place.
    bool Route(long sn, long status, std::string text);
    // Waits for the status of sn up to seconds (scaled); the entry goes in every case.
    Answers::Outcome Await(int sn, long seconds, Answers::Answer* out);
    // The operation gave up before waiting (its send failed).
    void Remove(int sn);
    std::size_t Size();

    // The CmdTypes whose requests are answered by a ResponseStatus (the strategy edits).
    static bool IsRoutedCmdType(int cmdType);

private:
    std::mutex lock_;
    std::map<long, PendingAnswer> entries_;  // guarded by lock_
    Answers answers_;
};

}  // namespace SOKEL_LIB
