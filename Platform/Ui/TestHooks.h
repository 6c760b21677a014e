#pragma once
// Hooks for tests that run windows without a user: answers for modal dialogs, message boxes
// and file choosers, the desktop's screen, work area, task bar and cursor, and a clock for window timers.
// GUI thread only.
#include <functional>
#include <string>

#include "Platform/Ui/WinDef.h"

class CDialog;
class QFileDialog;
class CMenu;

struct MessageBoxRequest {
    std::string text;     // GBK
    std::string caption;  // GBK
    UINT type = 0;
};

namespace kvui {
namespace test {

// Runs inside the dialog's modal loop once it is up; the dialog ends with the returned value
// unless the handler ended it itself. Without a handler, dialogs on the offscreen platform
// end at once with IDCANCEL.
void SetModalHandler(std::function<INT_PTR(CDialog& dialog)> handler);

// Runs inside a tracked menu's loop once it is shown (CMenu::GetPopupWindow); the handler
// chooses as the operator would, by a click or a key on that window. A menu still open when
// the handler returns closes without a choice; so does, on the offscreen platform, a menu
// without a handler.
void SetMenuHandler(std::function<void(CMenu& menu)> handler);

// Answers message boxes. Without a handler, on the offscreen platform a box answers the
// refusing choice of its type (IDOK for MB_OK, else IDCANCEL or IDNO).
void SetMessageBoxHandler(std::function<int(const MessageBoxRequest& request)> handler);

// Runs inside a file or folder chooser's modal loop once it is up; the chooser ends with the
// returned QDialog code unless the handler ended it itself (a file selected and the dialog's
// accepting button clicked, as a user does). Without a handler, choosers on the offscreen
// platform end at once, cancelled.
void SetChooserHandler(std::function<int(QFileDialog& chooser)> handler);

// Desktop providers (Desktop.h); an empty function gives the answer back to the screen. A
// cursor provider answering false stands for a position that cannot be read.
void SetScreenProvider(std::function<SIZE()> provider);
void SetWorkAreaProvider(std::function<RECT()> provider);
void SetTaskbarProvider(std::function<bool(RECT*)> provider);
void SetCursorProvider(std::function<bool(POINT*)> provider);

// While on, timers fire only as AdvanceTimers moves the clock.
void UseManualTimers(bool on);
void AdvanceTimers(UINT ms);

}  // namespace test

namespace detail {
bool AnswerModal(CDialog& dialog, INT_PTR* answer);
bool AnswerMessageBox(const MessageBoxRequest& request, int* answer);
bool AnswerChooser(QFileDialog& chooser, int* answer);
// True when the menu was handled for a user (the menu closes if still open).
bool AnswerMenu(CMenu& menu);
}  // namespace detail
}  // namespace kvui
