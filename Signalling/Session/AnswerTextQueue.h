#pragma once
// The texts of one collected answer family, in arrival order, between the handler that
// receives each part and the collector that joins them. The user-information family holds
// one text: a newer one replaces the older.
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace SOKEL_LIB {

class AnswerTextQueue {
public:
    explicit AnswerTextQueue(bool singleText = false) : singleText_(singleText) {}
    AnswerTextQueue(const AnswerTextQueue&) = delete;
    AnswerTextQueue& operator=(const AnswerTextQueue&) = delete;

    void Add(std::string text);
    // Every text queued so far, oldest first; the queue is empty afterwards.
    std::vector<std::string> TakeAll();
    void Clear();
    std::size_t Size();

private:
    const bool singleText_;
    std::mutex lock_;
    std::deque<std::string> texts_;  // guarded by lock_
};

}  // namespace SOKEL_LIB
