#pragma once
// Files dropped from the desktop. A window that accepts them hears WM_DROPFILES with the drop
// as wParam and reads the files, in the order they were dropped, with DragQueryFile. Only local
// files come (text/uri-list entries of other kinds are left out); paths are GBK. The drop is a
// handle from a registry, good while WM_DROPFILES is handled: a stale one finds nothing.
#include "Platform/Ui/WinDef.h"

using HDROP = long;

constexpr UINT WM_DROPFILES = 0x0233;

// Lets a window take dropped files, or stops it.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// With index 0xFFFFFFFF the number of files. Otherwise the length of that file's path; with a
// buffer, at most size - 1 bytes of it and a terminating zero, and the bytes copied. 0 for a
// stale drop or an index past the end.
UINT DragQueryFile(HDROP drop, UINT index, char* file, UINT size);
// Releases the drop; the window layer releases it anyway once WM_DROPFILES is handled.
void DragFinish(HDROP drop);
