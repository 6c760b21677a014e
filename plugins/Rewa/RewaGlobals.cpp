/*
 * Defines the page's shared pointers, null at first, and the starting query mode.
 */
#include "plugins/Rewa/RewaGlobals.h"

CDlgPlaybackView* g_pDlgPlaybackView = nullptr;
CDlgPlaybackGroup* g_pDlgPlaybackGroup = nullptr;
CDlgPlayBackCtrlBar* g_pDlgPlayBackCtrlBar = nullptr;
int g_nPlaybackTabMode = kGeneralQueryMode;
