#pragma once
// The process-wide pointers through which the panels of the playback page reach each other,
// set while the main dialog's window exists, and the query mode.
class CDlgPlaybackView;
class CDlgPlayBackCtrlBar;
class CDlgPlaybackGroup;

extern CDlgPlaybackView* g_pDlgPlaybackView;
extern CDlgPlaybackGroup* g_pDlgPlaybackGroup;
extern CDlgPlayBackCtrlBar* g_pDlgPlayBackCtrlBar;
extern int g_nPlaybackTabMode;

// The values of g_nPlaybackTabMode.
constexpr int kGeneralQueryMode = 1;
constexpr int kLabelQueryMode = 2;
