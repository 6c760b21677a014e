#pragma once
// What the pane's tool bar and its expanded bar share: their buttons, the pairs that take
// turns in one slot, the states that choose between them and what a click does to the pane.
#include <array>

#include "Platform/Ui/WinDef.h"

class CLiveVideoWnd;
class CWnd;

namespace lumet {

constexpr UINT kToolBarTemplate = 10002;
constexpr UINT kTitleBarTemplate = 171;
constexpr UINT kExpandBarTemplate = 20020;
// The three bars' pop-up templates; once per process.
void RegisterPaneBarTemplates();

enum ToolButton : UINT {
    kToolSnapshot = 2003,
    kToolPtz = 2004,
    kToolRecordStart = 2005,
    kToolRecordStop = 2006,
    kToolSoundClose = 2007,
    kToolSoundOpen = 2008,
    kToolExpand = 2009,
    kToolLock = 2012,
    kToolUnlock = 2013,
    kToolTalkStart = 2014,
    kToolTalkStop = 2015,
};

struct ToolButtonSpec {
    UINT id;
    UINT image;
    const char* tip;
};

constexpr int kToolSlots = 6;

// The pane's states that choose a slot's button; passed by name, never by position.
struct ToolStates {
    bool recording = false;
    bool soundOn = false;
    bool talking = false;
    bool locked = false;
};

// The tool bar's eleven buttons in the order they are made.
const std::array<ToolButtonSpec, 11>& ToolBarButtons();
// The expanded bar's ten, in its order; its lock pair carries the other image of the two.
const std::array<ToolButtonSpec, 10>& ExpandBarButtons();
// The slot (0 to 5) a pair button belongs to; -1 for any other id.
int SlotOf(UINT id);
// The button that slot shows in these states.
UINT SlotButton(int slot, const ToolStates& states);
// The slots' buttons right after creation.
std::array<UINT, kToolSlots> FirstSlotButtons();

// A click on a tool button, on the pane: true when the id is one of the ten pair buttons.
bool RunToolCommand(CLiveVideoWnd& pane, UINT id);

}  // namespace lumet

namespace lumet {
// A bar's own mouse event, told to its pane: sent, so the point lives while the pane handles it.
void SendToPane(CWnd* pane, UINT message, WPARAM flags, POINT screen);
}  // namespace lumet
