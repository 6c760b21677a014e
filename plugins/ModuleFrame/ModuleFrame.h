#pragma once
// What the plug-in modules share behind their exports: the module's start-up (skin and style
// sheet, run once) and its plug-in objects by handle. Each module names its failure texts;
// the table of what differs stays in each module's exports.
#include <memory>

#include "Client/Host/PlugInInterface.h"
#include "plugins/Common/ModuleStartup.h"
#include "plugins/ModuleFrame/PlugInHandles.h"

template <typename Manager>
class ModuleFrame {
public:
    explicit ModuleFrame(const ModuleStartTexts& texts) : startup_(texts) {}
    ModuleFrame(const ModuleFrame&) = delete;
    ModuleFrame& operator=(const ModuleFrame&) = delete;

    // The module starts up with the first business interface the host hands over; a module
    // whose skin or style sheet is missing gives no handle (kPlugInBadHandle). The object is
    // made with the business interface, the module's skin and the further arguments.
    template <typename... Args>
    int Init(IBusiness* business, Args&&... args) {
        if (business == nullptr) return kPlugInBadHandle;
        if (startup_.Run(business) != kPlugInOk) return kPlugInBadHandle;
        return PlugInHandles<Manager>::Instance().Add(
            std::make_unique<Manager>(business, startup_.SkinModule(), std::forward<Args>(args)...));
    }
    void UnInit(int h) { PlugInHandles<Manager>::Instance().Take(h); }
    Manager* Find(int h) const { return PlugInHandles<Manager>::Instance().Find(h); }
    // No handle left that the module gave out and the host did not take back.
    bool Empty() const { return PlugInHandles<Manager>::Instance().Empty(); }
    HMODULE SkinModule() const { return startup_.SkinModule(); }

private:
    ModuleStartup startup_;
};
