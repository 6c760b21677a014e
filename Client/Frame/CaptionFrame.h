#pragma once
// What the caption bar and the update dialog use of the main frame.
class ICaptionFrame {
public:
    // Show states as the caption bar sets them.
    static constexpr int kShowNormal = 1;
    static constexpr int kShowMinimized = 2;
    static constexpr int kShowMaximized = 3;

    virtual ~ICaptionFrame() = default;
    virtual bool IsMaximized() const = 0;
    virtual void SetShowState(int state) = 0;
    virtual void MoveFrame(int x, int y, int width, int height) = 0;
    // The exits; each asks its own question first.
    virtual void Exit() = 0;
    virtual void SwitchUser() = 0;
    // True when the operator agreed and the client has closed for the installation.
    virtual bool ExitForInstall() = 0;
    // The skin change: the question, then the restart.
    virtual bool ConfirmSkinRestart() = 0;
    virtual void RestartForSkin() = 0;
};
