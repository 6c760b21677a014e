#pragma once
// ProcessWideTip: the one tip of a kind per process, left to the end of the process unless destroyed: its
// window must not outlive the application object, which a static destructor would risk.
#include "Platform/Ui/WinDef.h"

template <class Tip>
class ProcessWideTip {
public:
    static Tip* Get(HMODULE skinModule) {
        Tip*& tip = Slot();
        if (tip == nullptr) {
            tip = new Tip(nullptr);
            tip->CreateTip(skinModule, nullptr);
        }
        return tip;
    }
    static void Destroy() {
        Tip*& tip = Slot();
        if (tip == nullptr) return;
        tip->DestroyWindow();
        delete tip;
        tip = nullptr;
    }

private:
    static Tip*& Slot() {
        static Tip* tip = nullptr;
        return tip;
    }
};
