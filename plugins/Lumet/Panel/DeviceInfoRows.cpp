/*
 * Creates the label and value statics of a device information page and fills, reads and places
 * them by control id. Create gives them empty rectangles, so they take up no room until Layout has
 * run.
 */
#include "plugins/Lumet/Panel/DeviceInfoRows.h"

#include "UiKit/SkinXml.h"

void DeviceInfoRows::Create(CWnd* parent) {
    TextStyle style;
    SkinXml::GetInstance()->GetBaseStaticStyle(style);
    for (const Row& row : rows_) {
        for (UINT id : {row.labelId, row.valueId}) {
            auto text = std::make_unique<CFontStatic>();
            const char* initial = id == row.labelId ? row.label : "";
            text->Create(initial, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
            text->SetTextFont(style.fontFace.c_str(), style.fontSize, style.textColor.ToColorRef(),
                              0);
            text->SetBkColor(style.bkColor.ToColorRef());
            text->SetAlignment(CFontStatic::kCentred);
            text->SetText(initial);
            // An id that is already in the map gets the new static, and the one it held is
            // destroyed.
            statics_[id] = std::move(text);
        }
    }
}

void DeviceInfoRows::SetValue(UINT valueId, const std::string& text) {
    const auto found = statics_.find(valueId);
    // An id without a static, as before Create, is ignored.
    if (found != statics_.end()) found->second->SetText(text.c_str());
}

std::string DeviceInfoRows::Value(UINT valueId) const {
    const auto found = statics_.find(valueId);
    return found == statics_.end() ? std::string() : found->second->GetText();
}

int DeviceInfoRows::RowTop(UINT valueId, int top) const {
    // With top 10 the third row gives 10 + 30 + 30 * 2 = 100; Layout uses the same sum, so the two
    // must change together.
    for (size_t k = 0; k < rows_.size(); ++k)
        if (rows_[k].valueId == valueId) return top + kTop + kStep * static_cast<int>(k);
    return top;
}

void DeviceInfoRows::Layout(int left, int top) {
    for (size_t k = 0; k < rows_.size(); ++k) {
        const Row& row = rows_[k];
        const int y = top + kTop + kStep * static_cast<int>(k);
        const auto label = statics_.find(row.labelId);
        const auto value = statics_.find(row.valueId);
        // A skipped row leaves its gap, since y comes from the row's index.
        if (label == statics_.end() || value == statics_.end()) continue;
        label->second->MoveWindow(left + 30, y, 80, 20);
        value->second->MoveWindow(left + 120, y, row.valueWidth, 20);
    }
}
