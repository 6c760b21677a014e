/*
 * Matches status messages to the requests that wait for them. Add registers an SN both in
 * entries_, which remembers the command type, and in answers_, which holds the waiter's side. The
 * receiving side calls Route, which checks the type and hands the status over, while the requester
 * blocks in Await. lock_ guards only entries_ and is released before each call into answers_, so a
 * waiting thread does not block the others.
 */
#include "Signalling/Session/PendingAnswers.h"

#include "Signalling/Codec/CmdType.h"

namespace SOKEL_LIB {

bool PendingAnswers::IsRoutedCmdType(int cmdType) {
    switch (cmdType) {
        case kCmdAddDecStrategy:
        case kCmdAddSpecDecOutTour:
        case kCmdAddSpecDecDisTourList:
        case kCmdReplaceSpecDecDisTourList:
        case kCmdAddDecStrategyByID:
        case kCmdAddSpecDecOutTourByID:
        case kCmdAddSpecDecDisTourListByID:
        case kCmdReplaceSpecDecDisTourListByID:
        case kCmdDelDecStrategy:
        case kCmdDelSpecDecOutTour:
        case kCmdDelSpecDecDisTourList:
        case kCmdSetSpecDecDisStrategyAutoDec:
            return true;
        default:
            return false;
    }
}

void PendingAnswers::Add(int cmdType, int sn) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        PendingAnswer entry;
        entry.CmdType = cmdType;
        entry.SN = sn;
        entries_[sn] = entry;
    }
    answers_.Expect(sn);
}

bool PendingAnswers::Route(long sn, long status, std::string text) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = entries_.find(sn);
        if (it == entries_.end() || it->second.SN != sn || !IsRoutedCmdType(it->second.CmdType)) {
            return false;
        }
        // Erasing before delivery means a second status for the same SN finds no entry and returns
        // false.
        entries_.erase(it);
    }
    return answers_.Deliver(sn, status, std::move(text));
}

PendingAnswers::Answers::Outcome PendingAnswers::Await(int sn, long seconds, Answers::Answer* out) {
    Answers::Outcome outcome = answers_.Await(sn, seconds, out);
    // Runs for each outcome, timeout included. After a routed answer the entry is already gone and
    // the erase does nothing.
    Remove(sn);
    return outcome;
}

void PendingAnswers::Remove(int sn) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        entries_.erase(sn);
    }
    answers_.Forget(sn);
}

std::size_t PendingAnswers::Size() {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_.size();
}

}  // namespace SOKEL_LIB
