#include "UiKit/SkinStartup.h"

#include "Platform/Ui/MessageBox.h"
#include "Platform/Ui/WinMessages.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/SkinXml.h"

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
    reader->SetSkinModule(module);
    if (!reader->LoadFromResource(SkinXml::kStyleSheetId)) {
        MessageBox(0, "xml资源加载失败!", "提示", MB_OK);
        FreeResourceModule(module);
        return 0;
    }
    return module;
}
