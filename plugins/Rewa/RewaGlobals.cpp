#include "plugins/Rewa/RewaGlobals.h"

CDlgPlaybackView* g_pDlgPlaybackView = nullptr;
CDlgPlayBackCtrlBar* g_pDlgPlayBackCtrlBar = nullptr;
int g_nPlaybackTabMode = 1;
