#pragma once
// Where the record download panel puts its four areas and the bar between the result list
// and the download list, for a client rectangle and the bar's dragged share of the height.
#include "Platform/Ui/Geometry.h"

namespace kelda {

struct RecordDownloadLayout {
    CRect group;     // device panel, top left
    CRect selector;  // query selector, below it
    CRect results;   // result list, top right
    CRect splitter;  // the 5-pixel bar
    CRect downloads; // download list, below the bar
    int rangeLower = 0;  // the bar's drag range
    int rangeUpper = 0;
};

constexpr int kLeftColumnWidth = 215;
constexpr int kRightColumnOffset = 218;
constexpr int kSelectorHeight = 130;
constexpr int kSplitterHeight = 5;

// `ratio` 0 (never dragged) gives the result list two thirds of the height.
RecordDownloadLayout CalcRecordDownloadLayout(const CRect& client, float ratio);
// The bar's share of the height after a drag left its top edge at `barTop`.
float SplitterRatioAfterDrag(int barTop, int clientHeight);

}  // namespace kelda
