#pragma once
// The rows of a query as texts; callers point currentRow at each row in turn.
#include <string>
#include <vector>

class SqlResultSet {
public:
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> columns;
    std::vector<std::string>* currentRow = nullptr;

    // Index of the first column with exactly this name, -1 when none.
    int GetColumnIndex(const std::string& name) const;
    // The text of that column in the current row; null when there is no such column or row.
    const char* GetValue(const std::string& name) const;
    void Clear();
};
