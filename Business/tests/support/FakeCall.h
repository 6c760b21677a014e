#pragma once
// One call the business test double received: the operation's name and its arguments as
// values, in the order of the signature. Numbers keep their type (int, long, bool ...), texts
// are std::string, records and lists are copies as they stood when the call came in (listeners
// and callbacks stay pointers); a null pointer and an output-only buffer are empty. Tests read them back with Arg<T>(i).
#include <any>
#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// A leading argument that a scripted result is for: a number or a text.
using FakeKey = std::variant<long, std::string>;

struct FakeCall {
    std::string Operation;
    std::vector<std::any> Args;

    bool Has(size_t index) const { return index < Args.size() && Args[index].has_value(); }
    // Throws std::bad_any_cast when the argument is not a T (or empty).
    template <typename T>
    const T& Arg(size_t index) const {
        const T* value = index < Args.size() ? std::any_cast<T>(&Args[index]) : nullptr;
        if (value == nullptr) throw std::bad_any_cast();
        return *value;
    }
    // True when the first arguments equal the keys (numbers of any integral type compare as
    // long).
    bool StartsWith(const std::vector<FakeKey>& keys) const;
};

namespace kvfake {

// Marks an argument that is only written by the call.
struct OutArg {};

inline std::any ToArg(OutArg) { return std::any(); }
inline std::any ToArg(const char* text) {
    return text != nullptr ? std::any(std::string(text)) : std::any();
}
inline std::any ToArg(char* text) { return ToArg(static_cast<const char*>(text)); }
// Records by pointer are copied; callbacks, user values and listeners stay pointers.
template <typename T>
std::any ToArg(T* pointer) {
    if constexpr (std::is_void_v<T> || std::is_function_v<T> || std::is_polymorphic_v<T>) {
        return std::any(pointer);
    } else {
        return pointer != nullptr ? std::any(*pointer) : std::any();
    }
}
template <typename T>
std::any ToArg(const T& value) {
    return std::any(value);
}

}  // namespace kvfake
