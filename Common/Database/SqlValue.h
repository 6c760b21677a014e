#pragma once
// One value bound to a statement placeholder: text (GBK bytes, stored as they are),
// 64-bit integer, double or SQL NULL.
#include <cstddef>
#include <cstdint>
#include <string>

class SqlValue {
public:
    enum class Type { Null, Integer, Real, Text };

    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    // A null pointer binds SQL NULL.
    SqlValue(const char* text);
    SqlValue(std::string text);
    SqlValue(int value) : SqlValue(static_cast<long long>(value)) {}
    SqlValue(unsigned value) : SqlValue(static_cast<long long>(value)) {}
    SqlValue(long value) : SqlValue(static_cast<long long>(value)) {}
    SqlValue(long long value);
    SqlValue(double value);

    Type GetType() const { return type_; }
    int64_t GetInteger() const { return integer_; }
    double GetReal() const { return real_; }
    const std::string& GetText() const { return text_; }

private:
    Type type_ = Type::Null;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
};
