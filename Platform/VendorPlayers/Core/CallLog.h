#pragma once
// The stand-in's record of its calls, with the answers a test has forced. One per stand-in
// library: the core is linked into each with hidden symbols.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

namespace vpcore {

// Bytes logged as hex, for the heads whose every byte matters.
struct HexBytes {
    const void* data;
    size_t length;
};

struct ForcedAnswer {
    long answer = 0;
    int lastError = -1;  // negative: the port's last error stays
};

class CallLog {
public:
    static CallLog& Instance();

    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // Records "name(arg,…)"; the forced answer of this call, if one is pending.
    template <typename... Args>
    std::optional<ForcedAnswer> Enter(const char* name, const Args&... args) {
        std::string line = name;
        line += '(';
        [[maybe_unused]] bool first = true;
        (Append(line, first, args), ...);
        line += ')';
        return Record(name, std::move(line));
    }

    std::string Text() const;
    void Clear();
    void Force(const std::string& name, const ForcedAnswer& answer, int times);

private:
    CallLog() = default;

    std::optional<ForcedAnswer> Record(const char* name, std::string line);

    static void Separate(std::string& line, bool& first) {
        if (!first) line += ',';
        first = false;
    }
    template <typename T>
    static void Append(std::string& line, bool& first, const T& value) {
        Separate(line, first);
        line += Format(value);
    }

    static std::string Format(const char* text) { return text ? text : "null"; }
    static std::string Format(char* text) { return Format(static_cast<const char*>(text)); }
    static std::string Format(const HexBytes& bytes);
    static std::string Format(float value) { return Format(static_cast<double>(value)); }
    static std::string Format(double value);
    template <typename T>
    static std::string Format(T* pointer) {
        return pointer ? "ptr" : "null";
    }
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T>>>
    static std::string Format(T value) {
        return std::to_string(value);
    }

    // A long-running client with stand-ins keeps only the newest calls.
    static constexpr size_t kMaxLines = 20000;

    mutable std::mutex lock_;
    std::deque<std::string> lines_;                               // guarded by lock_
    std::map<std::string, std::pair<ForcedAnswer, int>> forced_;  // guarded by lock_
};

}  // namespace vpcore
