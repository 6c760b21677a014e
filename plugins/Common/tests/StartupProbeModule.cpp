// A module that only starts up, built with the identifier and the way of reporting a missing
// skin that its test gives: its InitPlugIn answers handle 1 once the start-up succeeded.
#include <string>

#include "Client/Host/PlugInInterface.h"
#include "plugins/Common/ModuleStartup.h"

namespace {

ModuleStartup& Startup() {
    static const ModuleStartTexts texts{
        PROBE_SKIN_IN_BOX ? "加载图片资源失败!" : "加载图片资源失败", PROBE_SKIN_IN_BOX != 0,
        "xml资源加载失败!"};
    static ModuleStartup startup(texts, PROBE_SKIN_FOLDER);
    return startup;
}

}  // namespace

extern "C" int GetPlugInId() { return PROBE_ID; }

extern "C" int InitPlugIn(IBusiness* business, IUIManager* /*host*/) {
    const int started = Startup().Run(business);
    return started == kPlugInOk ? 1 : started;
}

extern "C" int UnInitPlugIn(int /*h*/) { return 0; }

extern "C" void GetPlugInName(std::string& text) { text = PROBE_NAME; }
