#pragma once
// Reading rows of a query: each named column is looked up in the current row; an absent
// column leaves its field as it was, integers read as atoi reads them, and a text goes into a
// fixed field only when it fits whole. Also the texts of record fields for binding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Common/Database/SqlResultSet.h"

namespace DBCONFIG {
namespace rows {

// Calls read(rows) with the current row at each row in turn.
template <typename Read>
void ForEachRow(SqlResultSet& result, Read read) {
    for (auto& row : result.rows) {
        result.currentRow = &row;
        read(static_cast<const SqlResultSet&>(result));
    }
}

template <size_t N>
void ReadText(char (&field)[N], const SqlResultSet& row, const char* column) {
    const char* value = row.GetValue(column);
    if (value == nullptr) return;
    const size_t length = std::strlen(value);
    if (length > N - 1) return;
    std::memcpy(field, value, length + 1);
}

inline void ReadText(std::string& field, const SqlResultSet& row, const char* column) {
    if (const char* value = row.GetValue(column)) field = value;
}

inline void ReadInt(int& field, const SqlResultSet& row, const char* column) {
    if (const char* value = row.GetValue(column)) field = std::atoi(value);
}

inline void ReadInt64(int64_t& field, const SqlResultSet& row, const char* column) {
    if (const char* value = row.GetValue(column)) field = std::strtoll(value, nullptr, 10);
}

// True for any value other than 0.
inline void ReadFlag(bool& field, const SqlResultSet& row, const char* column) {
    if (const char* value = row.GetValue(column)) field = std::atoi(value) != 0;
}

}  // namespace rows

// The text of a record's array field, bounded even without its terminator.
template <size_t N>
std::string TextOfField(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// A caller's text into a record field only when it fits whole (camera ids are 20 characters).
template <size_t N>
void CopyFitting(char (&field)[N], const char* text) {
    if (text == nullptr || std::strlen(text) > N - 1) return;
    std::memcpy(field, text, std::strlen(text) + 1);
}

}  // namespace DBCONFIG
