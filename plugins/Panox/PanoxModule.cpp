#include "plugins/Panox/PanoxModule.h"

#include "Platform/Ui/ResourceModule.h"
#include "UiKit/SkinXml.h"
#include "plugins/Common/ModuleStartup.h"

namespace panox {
namespace {

ModuleStartup& Startup() {
    static const ModuleStartTexts texts{"加载图片资源失败!", true, "xml资源加载失败!"};
    static ModuleStartup startup(texts);
    return startup;
}

}  // namespace

int StartModule(IBusiness* business) { return Startup().Run(business); }

HMODULE SkinModule() { return Startup().SkinModule(); }

HMODULE ImageModule() {
    if (HMODULE skin = SkinModule()) return skin;
    if (HMODULE styles = SkinXml::GetInstance()->GetSkinModule()) return styles;
    return AfxGetResourceHandle();
}

}  // namespace panox
