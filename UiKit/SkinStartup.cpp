/*
 * Loads the skin module, reads its style sheet into the shared SkinXml and hands the sheet's menu
 * colours to the menus, in that order because each step feeds on the one before. A failed step
 * ends the start with 0 and leaves the menu colours as they were.
 */
#include "UiKit/SkinStartup.h"

#include "Platform/Ui/Menu.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Ui/WinMessages.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/SkinXml.h"

void ApplySkinMenuColors(const SkinXml& reader) {
    MenuStyle style;
    reader.GetBaseMenuStyle(style);
    // fromSheet decides here, not the getter's result, which is true for any sheet.
    if (!style.fromSheet) {
        kvui::ClearSkinMenuColors();
        return;
    }
    MenuColors colors;
    colors.background = style.bkColor.ToColorRef();
    colors.text = style.textColor.ToColorRef();
    colors.highlight = style.selectColor.ToColorRef();
    colors.highlightText = style.selectTextColor.ToColorRef();
    colors.frame = style.frameColor.ToColorRef();
    colors.grayText = style.grayTextColor.ToColorRef();
    colors.iconBox = style.iconColor.ToColorRef();
    kvui::SetSkinMenuColors(colors);
}

HMODULE StartSkin(const std::string& storedSkinPath, SkinFailureReport report,
                  const std::string& skinFolder) {
    const HMODULE module = LoadSkinLibrary(skinFolder, storedSkinPath);
    if (module == 0) {
        if (report == SkinFailureReport::kMessageBox)
            MessageBox(0, "加载图片资源失败!", "提示", MB_OK);
        else
            OutputDebugStringA("加载图片资源失败");
        return 0;
    }
    SkinXml* reader = SkinXml::GetInstance();
    // The reader loads from the module it holds, so this must come before LoadFromResource.
    reader->SetSkinModule(module);
    if (!reader->LoadFromResource(SkinXml::kStyleSheetId)) {
        MessageBox(0, "xml资源加载失败!", "提示", MB_OK);
        // The caller gets 0 and so no handle to free; the module is released here.
        FreeResourceModule(module);
        return 0;
    }
    ApplySkinMenuColors(*reader);
    return module;
}
