#pragma once
// The debugger output of the original platform: texts go to the captures that tests hold
// and, when KV_DEBUG_OUTPUT is set, to stderr (as UTF-8).
#include <string>
#include <vector>

void OutputDebugStringA(const char* text);

namespace kvwin {

// While alive, collects every text written with OutputDebugStringA, from any thread.
class DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    std::vector<std::string> Texts() const;
    bool Contains(const std::string& part) const;
    void Clear();

    void Add(const std::string& text);  // called by OutputDebugStringA

private:
    struct State;
    State* state_;
};

}  // namespace kvwin
