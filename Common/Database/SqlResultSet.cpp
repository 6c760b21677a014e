/*
 * Finds texts by column name in whichever row the caller has pointed currentRow at, giving null
 * instead of reading when that pointer does not lie inside rows.
 */
#include "Common/Database/SqlResultSet.h"

#include <functional>

namespace {

using Row = std::vector<std::string>;

// A caller that walks one step past the last row must read nothing rather than freed memory.
bool PointsIntoRows(const Row* row, const std::vector<Row>& rows) {
    if (row == nullptr || rows.empty()) return false;
    // std::less orders pointers from unrelated arrays too, where the built-in < gives no
    // guaranteed result.
    std::less<const Row*> before;
    const Row* first = rows.data();
    return !before(row, first) && before(row, first + rows.size());
}

}  // namespace

int SqlResultSet::GetColumnIndex(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const char* SqlResultSet::GetValue(const std::string& name) const {
    if (!PointsIntoRows(currentRow, rows)) return nullptr;
    const int index = GetColumnIndex(name);
    // A row can be shorter than columns.
    if (index < 0 || static_cast<size_t>(index) >= currentRow->size()) return nullptr;
    return (*currentRow)[index].c_str();
}

void SqlResultSet::Clear() {
    rows.clear();
    columns.clear();
    currentRow = nullptr;
}
