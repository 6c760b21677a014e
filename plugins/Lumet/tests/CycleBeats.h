#pragma once
// Cycling tests give the worker its beats by hand: one beat, then the GUI thread runs until
// the worker has dealt with it (the switches it asks for run there) or has ended.
#include "Platform/Ui/tests/UiTestSupport.h"
#include "plugins/Lumet/Cycle/CycleThread.h"

namespace cycletest {

class Beats {
public:
    explicit Beats(CycleThread& cycle) : cycle_(cycle) { cycle_.UseManualBeats(); }
    // False when the worker neither dealt with the beat nor ended in time.
    bool Give(int count = 1) {
        for (int i = 0; i < count; ++i) {
            const int done = cycle_.BeatsDone();
            cycle_.GiveBeat();
            if (!uitest::WaitFor([&] { return cycle_.BeatsDone() > done || !cycle_.IsServing(); }))
                return false;
        }
        return true;
    }

private:
    CycleThread& cycle_;
};

}  // namespace cycletest
