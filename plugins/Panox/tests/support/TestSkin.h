#pragma once
// The skin a wall test draws with, loaded from the program folder and let go at its end.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "UiKit/SkinXml.h"

namespace panox_test {

// Skin `name` in place of `skin`, its style sheet the one drawn with.
inline void SwitchTestSkin(HMODULE& skin, const char* name) {
    if (skin != 0) FreeResourceModule(skin);
    skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
    ASSERT_NE(skin, 0) << name;
    SkinXml::GetInstance()->SetSkinModule(skin);
    ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
}

inline void ReleaseTestSkin(HMODULE& skin) {
    SkinXml::GetInstance()->Clear();
    if (skin != 0) FreeResourceModule(skin);
    skin = 0;
}

// A dialog test: the Nocta skin, and no modal handler left behind.
class SkinnedDialogTest : public ::testing::Test {
protected:
    void SetUp() override { UseSkin("Nocta"); }
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        ReleaseTestSkin(skin_);
    }
    void UseSkin(const char* name) { SwitchTestSkin(skin_, name); }

    HMODULE skin_ = 0;
};

}  // namespace panox_test
