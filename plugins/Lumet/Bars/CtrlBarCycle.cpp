/*
 * Joins the control bar's cycle interfaces to the grid and to the cycle settings dialog. Cycle
 * commands pass straight to the grid, which keeps the cycling state, so the grid must outlive the
 * control.
 */
#include "plugins/Lumet/Bars/CtrlBarCycle.h"

#include "plugins/Lumet/Cycle/DlgCycleConfig.h"
#include "plugins/Lumet/Grid/DlgVideoView.h"

namespace lumet {

namespace {

// Owns the dialog and answers the bar's questions from it, so the bar needs no knowledge of the
// dialog's class.
class CycleConfigSettings : public ICycleSettings {
public:
    explicit CycleConfigSettings(CWnd* bar) : config_(bar) {}
    bool Create(HMODULE skin) {
        // The skin is set before the window is created.
        config_.SetSkinModule(skin);
        return config_.Create() != FALSE;
    }
    CWnd* Window() override { return &config_; }
    bool IsShown() const override { return config_.IsShown(); }
    void Show(bool show) override { config_.Show(show); }
    int Mode() const override { return config_.GetMode(); }
    int Interval() const override { return config_.GetInterval(); }
    void EnableInterval(bool enable) override { config_.EnableIntervalBox(enable); }

private:
    CDlgCycleConfig config_;
};

}  // namespace

void GridCycleControl::StartCycle(int mode, int interval) { grid_.StartCycle(mode, interval); }

void GridCycleControl::StopCycle() { grid_.StopCycle(); }

bool GridCycleControl::IsSelectedPaneCycling() { return grid_.IsSelectedPaneCycling(); }

void GridCycleControl::CyclePage(bool forward) {
    if (forward)
        grid_.CycleNext();
    else
        grid_.CyclePrevious();
}

CycleSettingsFactory CycleConfigFactory() {
    return [](CWnd* bar, HMODULE skin) -> std::unique_ptr<ICycleSettings> {
        auto settings = std::make_unique<CycleConfigSettings>(bar);
        // A dialog that fails to create is dropped, and the bar gets null and works without
        // settings.
        if (!settings->Create(skin)) return nullptr;
        return settings;
    };
}

}  // namespace lumet
