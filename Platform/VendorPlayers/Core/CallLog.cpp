/*
 * Keeps a bounded list of call lines and a map of forced answers, both under one lock. Enter
 * formats a call before the lock is taken, then Record stores the line and looks up an answer by
 * the call's name.
 */
#include "Platform/VendorPlayers/Core/CallLog.h"

#include <cstdio>

namespace vpcore {

CallLog& CallLog::Instance() {
    // Never destroyed: players may still be called while the process exits.
    static CallLog* log = new CallLog();
    return *log;
}

std::optional<ForcedAnswer> CallLog::Record(const char* name, std::string line) {
    std::lock_guard<std::mutex> guard(lock_);
    lines_.push_back(std::move(line));
    if (lines_.size() > kMaxLines) lines_.pop_front();
    auto it = forced_.find(name);
    if (it == forced_.end()) return std::nullopt;
    const ForcedAnswer answer = it->second.first;
    // An answer forced with times 2 serves two calls of that name; the second use erases it.
    if (--it->second.second <= 0) forced_.erase(it);
    return answer;
}

std::string CallLog::Text() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

void CallLog::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    // Forced answers that are still pending stay.
    lines_.clear();
}

void CallLog::Force(const std::string& name, const ForcedAnswer& answer, int times) {
    std::lock_guard<std::mutex> guard(lock_);
    if (times <= 0) {
        forced_.erase(name);
        return;
    }
    forced_[name] = {answer, times};
}

std::string CallLog::Format(const HexBytes& bytes) {
    // A null pointer logs as "null", but a length of zero with a valid pointer logs as empty text.
    if (bytes.data == nullptr) return "null";
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.length * 2);
    const auto* p = static_cast<const uint8_t*>(bytes.data);
    for (size_t i = 0; i < bytes.length; ++i) {
        hex += kDigits[p[i] >> 4];
        hex += kDigits[p[i] & 0xF];
    }
    return hex;
}

std::string CallLog::Format(double value) {
    char text[32];
    // %g keeps six significant digits: 1234567 is logged as 1.23457e+06.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace vpcore
