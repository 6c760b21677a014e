#include "plugins/Lumet/LumetModule.h"

#include "plugins/Lumet/LiveVideoManager.h"
#include "plugins/ModuleFrame/ModuleFrame.h"

namespace lumet {

ModuleFrame<CLiveVideoManager>& Frame() {
    // A missing skin is written to the debug output only; a missing style sheet is shown.
    static const ModuleStartTexts texts{"加载图片资源失败", false, "xml资源加载失败!"};
    static ModuleFrame<CLiveVideoManager>* frame = new ModuleFrame<CLiveVideoManager>(texts);
    return *frame;
}

HMODULE SkinModule() { return Frame().SkinModule(); }

}  // namespace lumet
