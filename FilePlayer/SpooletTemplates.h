/*
 * Names the numeric ids under which the player's dialog templates are registered and later found
 * when a window is created.
 */
#pragma once
// The dialog templates of the player's windows.
#include "Platform/Ui/WinDef.h"

namespace spoolet {

constexpr UINT kMainTemplate = 102;
constexpr UINT kListTemplate = 129;
constexpr UINT kSettingsTemplate = 130;
constexpr UINT kVideoViewTemplate = 132;
constexpr UINT kVideoTemplate = 133;
constexpr UINT kVideoToolTemplate = 134;
constexpr UINT kVideoControlTemplate = 135;
constexpr UINT kBaseSetTemplate = 136;
constexpr UINT kPictureSetTemplate = 137;
constexpr UINT kKeyboardTemplate = 138;
constexpr UINT kFindTemplate = 140;
constexpr UINT kProgressTemplate = 141;
constexpr UINT kAboutTemplate = 168;
constexpr UINT kNoticeTemplate = 170;
constexpr UINT kCaptureNoteTemplate = 174;
constexpr UINT kErrorTemplate = 176;

// Has to run before a window is created from one of these ids; repeated calls have no effect.
void RegisterSpooletTemplates();

}  // namespace spoolet
