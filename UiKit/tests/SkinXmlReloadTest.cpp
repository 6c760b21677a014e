#include <gtest/gtest.h>

#include <thread>

#include "Platform/Ui/ResourceModule.h"
#include "UiKit/SkinXml.h"

namespace kv_skinxmlreloadtest {

const std::string& Folder() {
    static const std::string folder = std::string(KV_BIN_DIR) + "/skin";
    return folder;
}

// The reader is one per process: a plug-in loading the skin its host has loaded, from its
// loading thread, leaves the document that the GUI thread reads alone.
TEST(SkinXmlReload, TheSameSheetIsNotParsedAgain) {
    SkinXml* reader = SkinXml::GetInstance();
    const HMODULE host = LoadSkinLibrary(Folder(), "Nocta");
    ASSERT_NE(host, 0);
    reader->SetSkinModule(host);
    ASSERT_TRUE(reader->LoadFromResource(SkinXml::kStyleSheetId));
    const TiXmlElement* root = reader->RootElement();
    ASSERT_NE(root, nullptr);

    const HMODULE plugin = LoadSkinLibrary(Folder(), "Nocta");
    bool loaded = false;
    std::thread loader([&] {
        reader->SetSkinModule(plugin);
        loaded = reader->LoadFromResource(SkinXml::kStyleSheetId);
    });
    loader.join();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(reader->RootElement(), root);

    // Another skin is another sheet; an emptied document is read afresh.
    const HMODULE other = LoadSkinLibrary(Folder(), "Cyano");
    reader->SetSkinModule(other);
    ASSERT_TRUE(reader->LoadFromResource(SkinXml::kStyleSheetId));
    ButtonStyle style;
    ASSERT_TRUE(reader->GetBaseButtonStyle(style));
    EXPECT_EQ(style.textColor, (SkinColor{255, 255, 255}));
    reader->Clear();
    ASSERT_TRUE(reader->LoadFromResource(SkinXml::kStyleSheetId));
    EXPECT_NE(reader->RootElement(), nullptr);

    reader->Clear();
    for (const HMODULE m : {host, plugin, other}) FreeResourceModule(m);
}

}  // namespace kv_skinxmlreloadtest
