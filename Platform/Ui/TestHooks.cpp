/*
 * Stores answers that stand in for a user and hands them to modal dialogs, message boxes, choosers
 * and menus. The setters fill function-local statics, the shared desktop record or the manual
 * timer clock. The Answer functions keep one order: a set handler first, then a default on the
 * offscreen platform, otherwise false, which leaves the matter to a real user. A handler stays
 * until it is replaced, and an empty function clears it.
 */
#include "Platform/Ui/TestHooks.h"

#include <QDialog>
#include <QGuiApplication>

#include "Platform/Ui/DesktopProviders.h"
#include "Platform/Ui/ManualTimerClock.h"
#include "Platform/Ui/WinMessages.h"
#include "Platform/Win/DebugOutput.h"

namespace kvui {
namespace {

// A function-local static is built on first use, so a setter does not depend on the initialisation
// order of other files. An empty function tests false and means no handler.
std::function<INT_PTR(CDialog&)>& ModalHandler() {
    static std::function<INT_PTR(CDialog&)> handler;
    return handler;
}

std::function<int(const MessageBoxRequest&)>& BoxHandler() {
    static std::function<int(const MessageBoxRequest&)> handler;
    return handler;
}

std::function<int(QFileDialog&)>& ChooserHandler() {
    static std::function<int(QFileDialog&)> handler;
    return handler;
}

std::function<void(CMenu&)>& MenuHandler() {
    static std::function<void(CMenu&)> handler;
    return handler;
}

bool Headless() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

}  // namespace

namespace test {

void SetModalHandler(std::function<INT_PTR(CDialog&)> handler) {
    ModalHandler() = std::move(handler);
}

void SetMessageBoxHandler(std::function<int(const MessageBoxRequest&)> handler) {
    BoxHandler() = std::move(handler);
}

void SetChooserHandler(std::function<int(QFileDialog&)> handler) {
    ChooserHandler() = std::move(handler);
}

void SetMenuHandler(std::function<void(CMenu&)> handler) { MenuHandler() = std::move(handler); }

void SetScreenProvider(std::function<SIZE()> provider) {
    detail::Desktop().screen = std::move(provider);
}

void SetWorkAreaProvider(std::function<RECT()> provider) {
    detail::Desktop().workArea = std::move(provider);
}

void SetTaskbarProvider(std::function<bool(RECT*)> provider) {
    detail::Desktop().taskbar = std::move(provider);
}

void SetCursorProvider(std::function<bool(POINT*)> provider) {
    detail::Desktop().cursor = std::move(provider);
}

void UseManualTimers(bool on) { ManualTimerClock::Instance().SetOn(on); }

void AdvanceTimers(UINT ms) { ManualTimerClock::Instance().Advance(ms); }

}  // namespace test

namespace detail {

// The answer is written only when the result is true.
bool AnswerModal(CDialog& dialog, INT_PTR* answer) {
    if (ModalHandler()) {
        *answer = ModalHandler()(dialog);
        return true;
    }
    // On a visible platform the user decides. Offscreen nobody could close the dialog, so it is
    // answered here.
    if (!Headless()) return false;
    OutputDebugStringA("modal dialog without a user: cancelled\n");
    *answer = IDCANCEL;
    return true;
}

bool AnswerMenu(CMenu& menu) {
    if (MenuHandler()) {
        // A copy: the handler may replace itself.
        const auto handler = MenuHandler();
        handler(menu);
        return true;
    }
    if (!Headless()) return false;
    OutputDebugStringA("menu without a user: closed\n");
    // No choice is reported; true only says that the menu needs no user.
    return true;
}

bool AnswerMessageBox(const MessageBoxRequest& request, int* answer) {
    if (BoxHandler()) {
        *answer = BoxHandler()(request);
        return true;
    }
    if (!Headless()) return false;
    OutputDebugStringA("message box without a user: refused\n");
    // The mask strips icon and other flags, so MB_YESNO with a warning icon still gives IDNO.
    // MB_OK has no refusing button and gives IDOK; the remaining types give IDCANCEL.
    const UINT kind = request.type & MB_TYPEMASK;
    *answer = kind == MB_OK ? IDOK : kind == MB_YESNO ? IDNO : IDCANCEL;
    return true;
}

bool AnswerChooser(QFileDialog& chooser, int* answer) {
    if (ChooserHandler()) {
        *answer = ChooserHandler()(chooser);
        return true;
    }
    if (!Headless()) return false;
    // Rejected is the code that QDialog itself gives for a cancelled dialog.
    OutputDebugStringA("file chooser without a user: cancelled\n");
    *answer = QDialog::Rejected;
    return true;
}

}  // namespace detail
}  // namespace kvui
