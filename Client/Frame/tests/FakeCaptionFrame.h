/*
 * Stands in for the main frame so that a test can see which actions were requested and in what
 * order. Actions append their name to one shared list and change nothing beyond the stored state
 * and rectangle. The two questions return flags that a test sets beforehand; both agree by
 * default.
 */
#pragma once
// A main frame as the caption bar and the update dialog see it: it records what they ask.
#include <string>
#include <vector>

#include "Client/Frame/CaptionFrame.h"
#include "Platform/Ui/Geometry.h"

namespace kvframetest {

class FakeCaptionFrame : public ICaptionFrame {
public:
    bool IsMaximized() const override { return state == kShowMaximized; }
    void SetShowState(int s) override {
        state = s;
        calls.push_back("SetShowState");
    }
    void MoveFrame(int x, int y, int width, int height) override {
        // CRect takes edges, not sizes: MoveFrame(10, 20, 300, 200) is kept as 10, 20, 310, 220.
        placed = CRect(x, y, x + width, y + height);
        calls.push_back("MoveFrame");
    }
    void Exit() override { calls.push_back("Exit"); }
    void SwitchUser() override { calls.push_back("SwitchUser"); }
    bool ExitForInstall() override {
        calls.push_back("ExitForInstall");
        return agreeToInstall;
    }
    bool ConfirmSkinRestart() override {
        calls.push_back("ConfirmSkinRestart");
        return agreeToRestart;
    }
    void RestartForSkin() override { calls.push_back("RestartForSkin"); }

    int state = kShowNormal;
    CRect placed;
    bool agreeToInstall = true;
    bool agreeToRestart = true;
    std::vector<std::string> calls;
};

}  // namespace kvframetest
