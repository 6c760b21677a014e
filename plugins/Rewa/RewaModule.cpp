#include "plugins/Rewa/RewaModule.h"

#include "plugins/Common/ModuleStartup.h"

namespace rewa {
namespace {

ModuleStartup& Startup() {
    // A missing skin goes to the debug output only; a missing style sheet is shown as well.
    static const ModuleStartTexts texts{"加载图片资源失败", false, "xml资源加载失败!"};
    static ModuleStartup startup(texts);
    return startup;
}

}  // namespace

int StartModule(IBusiness* business) { return Startup().Run(business); }

HMODULE SkinModule() { return Startup().SkinModule(); }

}  // namespace rewa
