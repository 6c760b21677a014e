#include "plugins/Kelda/KeldaModule.h"

#include "plugins/Common/ModuleStartup.h"

namespace kelda {
namespace {

ModuleStartup& Startup() {
    // A missing skin is written to the debug output only; a missing style sheet is shown.
    static const ModuleStartTexts texts{"加载图片资源失败", false, "xml资源加载失败!"};
    static ModuleStartup startup(texts);
    return startup;
}

}  // namespace

int StartModule(IBusiness* business) { return Startup().Run(business); }

HMODULE SkinModule() { return Startup().SkinModule(); }

}  // namespace kelda
