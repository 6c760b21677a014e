#pragma once
// The skin's check-box list look, shared by the alarm list and the camera chooser.
class CListCtrlClCore;
class CCheckBoxListCtrlCl;

void ApplyCheckBoxListStyle(CListCtrlClCore& list);
// The header and row check images of the kit's check strip (bitmap 221 of the module).
void LoadListCheckImages(CCheckBoxListCtrlCl& list);
