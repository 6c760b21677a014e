#include "plugins/Common/ModuleStartup.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "Business/IBusiness.h"
#include "Client/Host/PlugInInterface.h"
#include "Platform/Ui/MessageBox.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/SkinXml.h"

ModuleStartup::ModuleStartup(const ModuleStartTexts& texts, const std::string& skinFolder)
    : texts_(texts), skin_folder_(skinFolder) {}

int ModuleStartup::Run(IBusiness* business) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!ran_) {
        result_ = Start(business);
        ran_ = true;
    }
    return result_;
}

HMODULE ModuleStartup::SkinModule() const {
    std::lock_guard<std::mutex> guard(lock_);
    return skin_;
}

int ModuleStartup::Start(IBusiness* business) {
    if (business == nullptr) return kPlugInBadHandle;
    std::string skinPath;
    business->GetSkinPath(skinPath);
    const HMODULE skin = LoadSkinLibrary(skin_folder_, skinPath);
    if (skin == 0) {
        Fail(texts_.skinFailure, texts_.skinFailureInBox);
        return kPlugInBadHandle;
    }
    SkinXml* reader = SkinXml::GetInstance();
    const HMODULE before = reader->GetSkinModule();
    reader->SetSkinModule(skin);
    if (!reader->LoadFromResource(SkinXml::kStyleSheetId)) {
        // The reader keeps the sheet and the skin the host gave it.
        reader->SetSkinModule(before);
        FreeResourceModule(skin);
        Fail(texts_.styleFailure, true);
        return kPlugInBadHandle;
    }
    skin_ = skin;
    return kPlugInOk;
}

// InitPlugIn runs on the host's loading thread, where no window may be made: the box goes to
// the GUI thread's queue, and the loading goes on without waiting for the operator.
void ModuleStartup::Fail(const char* text, bool inBox) const {
    const std::string message = text != nullptr ? text : "";
    OutputDebugStringA(message.c_str());
    if (!inBox) return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [message] { AfxMessageBox(message.c_str(), MB_OK); }, Qt::QueuedConnection);
}
