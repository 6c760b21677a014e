/*
 * Holds the module's single frame and picks the module from which windows load their images.
 */
#include "plugins/Panox/PanoxModule.h"

#include "Platform/Ui/ResourceModule.h"
#include "UiKit/SkinXml.h"
#include "plugins/ModuleFrame/ModuleFrame.h"
#include "plugins/Panox/DecodeWall.h"

namespace panox {

ModuleFrame<CDecodeWall>& Frame() {
    static const ModuleStartTexts texts{"加载图片资源失败!", true, "xml资源加载失败!"};
    // Made on first use and never deleted, so code that runs during process exit can still reach
    // it.
    static ModuleFrame<CDecodeWall>* frame = new ModuleFrame<CDecodeWall>(texts);
    return *frame;
}

HMODULE SkinModule() { return Frame().SkinModule(); }

HMODULE ImageModule() {
    if (HMODULE skin = SkinModule()) return skin;
    if (HMODULE styles = SkinXml::GetInstance()->GetSkinModule()) return styles;
    return AfxGetResourceHandle();
}

}  // namespace panox
