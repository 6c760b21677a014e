#pragma once
// The label and value rows of the device information pages: statics of the base static style,
// row k at 30 + 30·k, the label at x 30 (80 wide), the value at x 120 (150 wide).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UiKit/FontStatic.h"

class CWnd;

class DeviceInfoRows {
public:
    struct Row {
        const char* label;
        UINT labelId;
        UINT valueId;
        int valueWidth;
    };
    static constexpr int kTop = 30;
    static constexpr int kStep = 30;

    explicit DeviceInfoRows(std::vector<Row> rows) : rows_(std::move(rows)) {}

    void Create(CWnd* parent);
    void SetValue(UINT valueId, const std::string& text);
    std::string Value(UINT valueId) const;
    // Each row only when its statics exist.
    void Layout(int left, int top);
    // The top of the row that shows the value.
    int RowTop(UINT valueId, int top) const;

private:
    std::vector<Row> rows_;
    std::map<UINT, std::unique_ptr<CFontStatic>> statics_;
};
