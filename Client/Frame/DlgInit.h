#pragma once
// CDlgInit: the start-up picture with one progress line while the plug-ins are loaded, their
// windows, launcher buttons and tabs are made, and the first resources are asked for, each
// after the answer to the one before: user numbers, client privileges, camera privileges,
// departments, cameras. An answer that does not come within its time is taken as failed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Client/Frame/ResourceRequests.h"
#include "Platform/Ui/Dialog.h"
#include "UiKit/FontStatic.h"

class IBusiness;
class CUIManager;

constexpr UINT WM_PLUGINS_LOADED = WM_USER + 1600;
constexpr UINT WM_RESOURCE_ANSWER = WM_USER + 1601;
constexpr UINT WM_INIT_ABORT = WM_USER + 1602;

class CDlgInit : public CDialog {
public:
    static constexpr UINT kLabelId = 30000;
    static constexpr UINT_PTR kCreateTimer = 30001;
    static constexpr UINT_PTR kDotsTimer = 30002;
    static constexpr UINT_PTR kAnswerTimer = 30003;
    static constexpr UINT kCreateMs = 100;
    static constexpr UINT kDotsMs = 100;
    static constexpr UINT kAnswerMs = 30000;
    static constexpr int kRequestKinds[5] = {12, 14, 8, 1, 2};

    CDlgInit(IBusiness* business, CUIManager* ui);
    ~CDlgInit() override;

    // The business manager's resource-received callback: the user value is the window's
    // handle; the answer is posted to it.
    static long OnResourceReceived(int kind, int result, void* user);
    // Told the window's handle when it opens and 0 when it goes (the frame's link-lost
    // notice ends the window through it).
    void SetHandleSink(std::function<void(HWND)> sink) { handleSink_ = std::move(sink); }
    // The folder of "init_picture.png" (with its trailing '/'); the shell's unless set.
    void SetImageFolder(const std::string& folder) { imageFolder_ = folder; }

    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::string ProgressLine() const { return label_.GetText(); }
    // Every progress text shown, in order.
    const std::vector<std::string>& ProgressHistory() const { return history_; }
    int Step() const { return step_; }
    int TotalSteps() const { return totalSteps_; }
    bool Aborted() const { return aborted_; }

protected:
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnDestroy() override;

private:
    void SetProgressText(const std::string& text, bool animate);
    void RefreshLine();
    void CreatePlugInWindows();
    void SendRequest(int index);
    void OnAnswer(int kind, int result);
    void OnAnswerMissing();
    void Abort();

    IBusiness* business_;
    CUIManager* ui_;
    CFontStatic label_;
    std::string progressText_;
    std::vector<std::string> history_;
    std::string dots_;
    int dotCount_ = 0;
    bool animate_ = true;
    int step_ = 0;
    int totalSteps_ = 0;
    std::vector<int> pendingIds_;
    int requestIndex_ = 0;
    int waitingKind_ = 0;       // the kind whose answer is awaited, 0 for none
    int lateKind_ = 0;          // a kind whose answer was given up on
    bool aborted_ = false;
    std::unique_ptr<CInitResThread> requestThread_;
    std::function<void(HWND)> handleSink_;
    std::string imageFolder_;
};
