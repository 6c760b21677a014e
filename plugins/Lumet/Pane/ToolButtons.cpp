/*
 * Gives the tool bar and its expanded bar one set of rules for their buttons. SlotOf leads from a
 * button id to its slot, and SlotButton leads back from a slot and the pane's states to the id to
 * show, so the two switches must agree. RunToolCommand passes a click on to the pane and changes
 * no slot or state itself.
 */
#include "plugins/Lumet/Pane/ToolButtons.h"

#include <mutex>

#include "Platform/Ui/Dialog.h"
#include "plugins/Lumet/Pane/LiveVideoWnd.h"

namespace lumet {

void RegisterPaneBarTemplates() {
    static std::once_flag once;
    // Callers that arrive during the first run wait for it, so the templates are registered when
    // any call returns.
    std::call_once(once, [] {
        RegisterDialogTemplate(kToolBarTemplate, DialogTemplate{WS_POPUP, 0, 154, 38});
        RegisterDialogTemplate(kTitleBarTemplate, DialogTemplate{WS_POPUP, 0, 234, 57});
        RegisterDialogTemplate(kExpandBarTemplate, DialogTemplate{WS_POPUP, 0, 199, 18});
    });
}

const std::array<ToolButtonSpec, 11>& ToolBarButtons() {
    static const std::array<ToolButtonSpec, 11> buttons = {{
        {kToolPtz, 655, "云台控制"},
        {kToolRecordStart, 687, "启动录像"},
        {kToolRecordStop, 688, "停止录像"},
        {kToolSnapshot, 653, "抓拍"},
        {kToolSoundOpen, 690, "打开声音"},
        {kToolSoundClose, 689, "关闭声音"},
        {kToolTalkStart, 179, "语音对讲"},
        {kToolTalkStop, 178, "停止对讲"},
        {kToolLock, 147, "锁定"},
        {kToolUnlock, 146, "解锁"},
        {kToolExpand, 906, "伸缩"},
    }};
    return buttons;
}

// Unlike ToolBarButtons it has no kToolExpand and lists the sound pair the other way round. Slots
// are found by id, not by position in the table, so the order doesn't affect them.
const std::array<ToolButtonSpec, 10>& ExpandBarButtons() {
    static const std::array<ToolButtonSpec, 10> buttons = {{
        {kToolPtz, 655, "云台控制"},
        {kToolRecordStart, 687, "启动录像"},
        {kToolRecordStop, 688, "停止录像"},
        {kToolSnapshot, 653, "抓拍"},
        {kToolSoundClose, 689, "关闭声音"},
        {kToolSoundOpen, 690, "打开声音"},
        {kToolTalkStart, 179, "语音对讲"},
        {kToolTalkStop, 178, "停止对讲"},
        {kToolLock, 146, "锁定"},
        {kToolUnlock, 147, "解锁"},
    }};
    return buttons;
}

// kToolExpand takes no turns with another button, so it gets -1 like an unknown id.
int SlotOf(UINT id) {
    switch (id) {
        case kToolPtz: return 0;
        case kToolRecordStart:
        case kToolRecordStop: return 1;
        case kToolSnapshot: return 2;
        case kToolSoundOpen:
        case kToolSoundClose: return 3;
        case kToolTalkStart:
        case kToolTalkStop: return 4;
        case kToolLock:
        case kToolUnlock: return 5;
        default: return -1;
    }
}

// The button shows what a click will do, not the present state: slot 1 while recording gives
// kToolRecordStop. A slot outside 0 to 5 gives 0.
UINT SlotButton(int slot, const ToolStates& s) {
    switch (slot) {
        case 0: return kToolPtz;
        case 1: return s.recording ? kToolRecordStop : kToolRecordStart;
        case 2: return kToolSnapshot;
        case 3: return s.soundOn ? kToolSoundClose : kToolSoundOpen;
        case 4: return s.talking ? kToolTalkStop : kToolTalkStart;
        case 5: return s.locked ? kToolUnlock : kToolLock;
        default: return 0;
    }
}

std::array<UINT, kToolSlots> FirstSlotButtons() {
    std::array<UINT, kToolSlots> ids{};
    // With every state false, the slots start as PTZ, start recording, snapshot, open sound, start
    // talk and lock.
    for (int k = 0; k < kToolSlots; ++k) ids[k] = SlotButton(k, ToolStates{});
    return ids;
}

// True means that the id was recognised, not that the pane's action succeeded; kToolExpand returns
// false and is left to the caller.
bool RunToolCommand(CLiveVideoWnd& pane, UINT id) {
    switch (id) {
        case kToolPtz: pane.OpenPtzPanel(); return true;
        case kToolRecordStart: pane.StartRecord(); return true;
        case kToolRecordStop: pane.StopRecord(); return true;
        case kToolSnapshot: pane.Snapshot(); return true;
        case kToolSoundOpen: pane.OpenSound(); return true;
        case kToolSoundClose: pane.CloseSound(); return true;
        case kToolTalkStart: pane.StartTalk(); return true;
        case kToolTalkStop:
            // A stop with no talk running leaves the talk alone but still counts as handled.
            if (pane.IsTalking()) pane.StopTalk();
            return true;
        case kToolLock: pane.LockVideo(); return true;
        case kToolUnlock: pane.UnlockVideo(); return true;
        default: return false;
    }
}

}  // namespace lumet

namespace lumet {

void SendToPane(CWnd* pane, UINT message, WPARAM flags, POINT screen) {
    if (pane == nullptr || pane->GetSafeHwnd() == 0) return;
    // The message carries the address of this call's own copy of the point, so a handler that
    // needs it later must copy it.
    pane->SendMessage(message, flags, reinterpret_cast<LPARAM>(&screen));
}

}  // namespace lumet
