/*
 * Guards a deque with one mutex: handlers add texts, and the collector takes them all in one step,
 * so no text is lost or taken twice.
 */
#include "Signalling/Session/AnswerTextQueue.h"

namespace SOKEL_LIB {

void AnswerTextQueue::Add(std::string text) {
    std::lock_guard<std::mutex> guard(lock_);
    if (singleText_) texts_.clear();
    texts_.push_back(std::move(text));
}

std::vector<std::string> AnswerTextQueue::TakeAll() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> texts(std::make_move_iterator(texts_.begin()),
                                   std::make_move_iterator(texts_.end()));
    // Moving leaves emptied strings in the deque, which Size would still count.
    texts_.clear();
    return texts;
}

void AnswerTextQueue::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    texts_.clear();
}

std::size_t AnswerTextQueue::Size() {
    std::lock_guard<std::mutex> guard(lock_);
    return texts_.size();
}

}  // namespace SOKEL_LIB
