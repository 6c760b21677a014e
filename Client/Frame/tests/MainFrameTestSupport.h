/*
 * Runs a real main frame against doubles, so that a test can drive the whole client from start-up
 * to exit. SetUp installs one modal handler that sends each dialog to its script: the start-up
 * window to onInit or AnswerAll, the exit window to WaitEnd, other dialogs to onDialog. MakeFrame
 * then builds the frame from Parts, which plugs in the recording alarm and counts closings.
 * Scripts must be set before the dialog they serve opens, so onInit has to be set before
 * MakeFrame. Results are read back from the business double, the alarm record and closedCalls_.
 */
#pragma once
// The main frame against the business double: a UI manager of its own, recorded alarm
// windows, and modal handlers per dialog kind.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/Frame/DlgFini.h"
#include "Client/Frame/DlgInit.h"
#include "Client/Frame/FrameAlarm.h"
#include "Client/Frame/MainFrame.h"
#include "Client/Frame/tests/FrameTestSupport.h"
#include "Client/Frame/tests/StartUpAnswers.h"
#include "Client/Host/UIManager.h"

namespace kvframetest {

// Logins and Restore are kept by name in calls, in order, and enabled keeps its full history. The
// popup, visibility and placement fields hold just the latest state.
class RecordingAlarm : public IFrameAlarm {
public:
    void StartLogin(HWND frame) override {
        calls.push_back("StartLogin");
        notified = frame;
    }
    void StopLogin() override { calls.push_back("StopLogin"); }
    bool CreatePopup(CWnd*) override {
        popup = true;
        return true;
    }
    bool HasPopup() const override { return popup; }
    void DestroyPopup() override { popup = false; }
    void Place(const CRect& frameWindow, bool expanded) override {
        placedOver = frameWindow;
        placedExpanded = expanded;
    }
    void ShowPopup(bool show) override { shown = show; }
    void EnableControls(bool enable) override { enabled.push_back(enable); }
    void Restore() override { calls.push_back("Restore"); }

    std::vector<std::string> calls;
    HWND notified = 0;
    bool popup = false;
    // Starts as true, so a test that expects it to stay shown would pass without a call. Tests
    // therefore look for the change to false first.
    bool shown = true;
    CRect placedOver;
    bool placedExpanded = false;
    std::vector<bool> enabled;
};

class MainFrameTest : public FrameTest {
protected:
    void SetUp() override {
        // The base installs the skin and desktop, so it goes first. The user, password and skin
        // path must be in place before a frame is made, because start-up reads from the same
        // double.
        FrameTest::SetUp();
        business_.UserName = "admin";
        business_.Password = "pw";
        business_.SkinPath = "\\Skin\\Black\\Nocta.dll";
        ui_.SetBusiness(&business_);
        // Each dialog kind has its script; message boxes answer boxAnswer_.
        HandleModals([this](CDialog& d) -> INT_PTR {
            // The order matters: the start-up and exit windows are taken out first, so onDialog
            // does not have to deal with them.
            if (auto* init = dynamic_cast<CDlgInit*>(&d)) return onInit ? onInit(*init) : AnswerAll(*init);
            if (dynamic_cast<CDlgFini*>(&d)) return WaitEnd(d);
            if (onDialog) return onDialog(d);
            return IDCANCEL;
        });
    }
    void TearDown() override {
        // The frame goes first, while the modal handler, the skin module, ui_ and alarm_ it was
        // given are still there.
        frame_.reset();
        FrameTest::TearDown();
    }

    MainFrameParts Parts() {
        MainFrameParts parts;
        // A plain pointer to a member of the fixture: the frame uses the alarm but the fixture
        // keeps it.
        parts.alarm = &alarm_;
        parts.queryAssetDir = [this] {
            business_.WriteDebugLog(KV_LOG_DEBUG, "%s", "QueryAssetDir");
            return 0L;
        };
        parts.onClosed = [this] { ++closedCalls_; };
        return parts;
    }
    void MakeFrame(int mode = 0) {
        frame_ = std::make_unique<CMainFrame>(&business_, &ui_, Parts());
        ASSERT_TRUE(frame_->Create(mode));
    }

    // Waits for the business double to see the call n times.
    bool WaitCalls(const std::string& op, int n) {
        // At least n calls, not exactly n. Gives up after 10 seconds and returns false.
        return uitest::WaitFor([&] { return business_.CallCount(op) >= n; }, 10000);
    }
    static bool Pump(int ms = 50) {
        // The condition cannot come true, so the wait lasts its full time and messages are handled
        // meanwhile. The running out is intended, hence the fixed true.
        return uitest::WaitFor([] { return false; }, ms) || true;
    }
    // The start-up window answered kind by kind as the requests come.
    INT_PTR AnswerAll(CDlgInit& init, int departmentsResult = 0) {
        AnswerStartUp(init, business_, departmentsResult);
        return IDCANCEL;
    }
    static INT_PTR WaitEnd(CDialog& d) {
        // Lets a dialog that closes on its own timing run to its end. The answer returned
        // afterwards does not replace the result the dialog ended itself with.
        uitest::WaitFor([&] { return !d.IsInModalLoop(); }, 10000);
        return IDCANCEL;
    }
    // Returns the notes in log order, so comparing with a one-entry list also proves that the
    // event was logged only once.
    std::vector<std::string> LogNotes(const std::string& description) {
        std::vector<std::string> notes;
        for (const CLocalLogInfo& e : business_.LocalLogs) {
            if (e.szDesc == description) notes.push_back(e.szNote);
        }
        return notes;
    }
    bool Called(const std::string& op) { return business_.CallCount(op) > 0; }
    bool DebugLogHas(const std::string& text) {
        for (const auto& entry : business_.DebugLog) {
            // Matches the whole text of an entry, not a part of it.
            if (entry.second == text) return true;
        }
        return false;
    }

    CUIManager ui_;
    RecordingAlarm alarm_;
    // Declared after ui_ and alarm_, so that it would also be destroyed before them.
    std::unique_ptr<CMainFrame> frame_;
    int closedCalls_ = 0;
    std::function<INT_PTR(CDlgInit&)> onInit;
    std::function<INT_PTR(CDialog&)> onDialog;
};

}  // namespace kvframetest
