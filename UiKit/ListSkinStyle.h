#pragma once
// The skin's check-box list look (header band, rows, fonts and colours), which the kit's lists
// of the alarm window, the camera chooser, the logs, the record manager and the PTZ panel share.
class CCheckBoxListCtrlCl;
class CListCtrlCl;
class CListCtrlClCore;

void ApplyCheckBoxListStyle(CListCtrlClCore& list);
// The same look with the skin's colour of the selected row.
void ApplySelectableListStyle(CListCtrlCl& list);
// The header and row check images of the kit's check strip (bitmap 221 of the module).
void LoadListCheckImages(CCheckBoxListCtrlCl& list);
