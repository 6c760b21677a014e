/*
 * Hands debug texts to the live captures and, if asked, to stderr. A capture enters itself in a
 * global list when built and leaves it when destroyed; OutputDebugStringA walks that list and adds
 * a copy of the text to each. The list lock is taken before a capture's own lock, an order that
 * new code must keep to avoid a deadlock.
 */
#include "Platform/Win/DebugOutput.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "Platform/Win/CodePage.h"

namespace kvwin {

struct DebugOutputCapture::State {
    // Mutable so that the const readers can lock it.
    mutable std::mutex lock;
    std::vector<std::string> texts;  // guarded by lock
};

namespace {

std::mutex& CapturesLock() {
    // Built on first use, so captures made during static initialisation find it ready.
    static std::mutex lock;
    return lock;
}

std::vector<DebugOutputCapture*>& Captures() {  // guarded by CapturesLock()
    static std::vector<DebugOutputCapture*> captures;
    return captures;
}

}  // namespace

DebugOutputCapture::DebugOutputCapture() : state_(new State) {
    std::lock_guard<std::mutex> guard(CapturesLock());
    Captures().push_back(this);
}

DebugOutputCapture::~DebugOutputCapture() {
    {
        std::lock_guard<std::mutex> guard(CapturesLock());
        auto& all = Captures();
        // Leaving the list under its lock waits for a running OutputDebugStringA, so no thread can
        // still add to state_ when it is deleted.
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
    delete state_;
}

std::vector<std::string> DebugOutputCapture::Texts() const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return state_->texts;
}

bool DebugOutputCapture::Contains(const std::string& part) const {
    std::lock_guard<std::mutex> guard(state_->lock);
    return std::any_of(state_->texts.begin(), state_->texts.end(),
                       [&](const std::string& t) { return t.find(part) != std::string::npos; });
}

void DebugOutputCapture::Clear() {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->texts.clear();
}

void DebugOutputCapture::Add(const std::string& text) {
    std::lock_guard<std::mutex> guard(state_->lock);
    state_->texts.push_back(text);
}

}  // namespace kvwin

void OutputDebugStringA(const char* text) {
    if (text == nullptr) return;
    const std::string copy(text);
    {
        std::lock_guard<std::mutex> guard(kvwin::CapturesLock());
        for (kvwin::DebugOutputCapture* capture : kvwin::Captures()) capture->Add(copy);
    }
    // Looked up once, at the first non-null text; later changes to the variable have no effect.
    static const bool toStderr = std::getenv("KV_DEBUG_OUTPUT") != nullptr;
    if (toStderr) {
        std::string utf8 = kvwin::AnsiToUtf8Lossy(copy);
        std::fwrite(utf8.data(), 1, utf8.size(), stderr);
        if (utf8.empty() || utf8.back() != '\n') std::fputc('\n', stderr);
    }
}
