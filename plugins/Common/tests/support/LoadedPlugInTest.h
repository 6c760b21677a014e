#pragma once
// A plug-in module as the client program meets it: loaded from its file through the host's own
// plug-in record, its exports looked up by name, started on the business double.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Client/Host/PlugIn.h"

namespace plugintest {

// What the host reads of a module before it starts it.
struct ModuleIdentity {
    int id;
    int panelBitmap;
    int navigationBitmap;
    int menuBitmap;
    const char* name;
    const char* comment;
    const char* subComment;
};

class LoadedPlugInTest : public ::testing::Test {
protected:
    LoadedPlugInTest(const char* modulePath, const char* skinPath) : modulePath_(modulePath) {
        business_.SkinPath = skinPath;
    }
    void SetUp() override { ASSERT_TRUE(plugIn_.Load(modulePath_)); }

    template <typename F>
    F Export(const char* name) {
        return reinterpret_cast<F>(dlsym(plugIn_.ModuleHandle(), name));
    }
    bool Exports(const char* name) { return dlsym(plugIn_.ModuleHandle(), name) != nullptr; }

    // The texts are GBK bytes, as the literals of the tests that name them. Each text starts
    // as something else, so a module that leaves the caller's string alone is caught.
    void ExpectIdentity(const ModuleIdentity& expected) {
        EXPECT_EQ(plugIn_.GetPlugInId(), expected.id);
        EXPECT_EQ(plugIn_.GetPanelBitMapId(), expected.panelBitmap);
        EXPECT_EQ(plugIn_.GetNavigationBitMapId(), expected.navigationBitmap);
        EXPECT_EQ(plugIn_.GetMenuBitmapId(), expected.menuBitmap);
        std::string name = "not set", comment = "not set", subComment = "not set";
        plugIn_.GetPlugInName(name);
        plugIn_.GetPlugInComment(comment);
        plugIn_.GetPlugInSubComment(subComment);
        EXPECT_EQ(name, expected.name);
        EXPECT_EQ(comment, expected.comment);
        EXPECT_EQ(subComment, expected.subComment);
    }

    FakeBusiness business_;
    CPlugIn plugIn_;

private:
    const char* modulePath_;
};

}  // namespace plugintest
