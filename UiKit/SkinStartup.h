#pragma once
// The skin part of every deliverable's start-up: the installed skin that the stored skin path
// names, its style sheet in the process's reader, or the message that stops the start-up.
#include <string>

#include "Platform/Ui/ResourceModule.h"

// How a deliverable reports a skin that cannot be loaded.
enum class SkinFailureReport {
    kMessageBox,   // "加载图片资源失败!" in a message box
    kDebugOutput,  // "加载图片资源失败" to the debugger output
};

class SkinXml;

// Gives every menu of the process the sheet's menu colours (or, without them, the kit's own).
void ApplySkinMenuColors(const SkinXml& reader);

// The loaded skin module, to keep for the whole run and free at exit; 0 when the start-up
// must stop (the message has been shown).
HMODULE StartSkin(const std::string& storedSkinPath, SkinFailureReport report,
                  const std::string& skinFolder = GetSkinFolder());
