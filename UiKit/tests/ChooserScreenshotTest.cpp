// Pictures of the choosers and of the message box with the buttons a module names, in each
// skin, for people to look at.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/FileChoosers.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"

namespace kv_chooserscreenshottest {

// Takes pictures of a message box with its own button texts and of the file and folder choosers,
// and saves each under the skin's name in the screenshot folder. For each skin the test loads the
// module, hands it to the style sheet reader and the kit, and opens the windows one by one. A
// handler set beforehand stands in for the user: it gets the window, saves its picture and answers
// with cancel, which the caller then has to report.
bool SaveShot(const QImage& image, const char* skin, const char* what) {
    return image.save(QString("%1/%2_%3.png").arg(kittest::ScreenshotDir(), skin, what));
}

TEST(Screenshots, ChoosersAndOkCancelBoxInBothSkins) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"报警.wav", "门禁告警.wav", "说明.txt"}) {
        QFile file(dir.filePath(kvui::ToQString(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(kvui::ToQString("录像")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(kvui::ToQString("抓图")));
    const std::string root = kvui::FromQString(dir.path());
    const std::string skinFolder = std::string(KV_BIN_DIR) + "/skin";
    for (const char* skin : {"Nocta", "Cyano"}) {
        const HMODULE module = LoadSkinLibrary(skinFolder, skin);
        ASSERT_NE(module, 0) << skin;
        SkinXml::GetInstance()->SetSkinModule(module);
        // The sheet is read from the module set just above, so the two calls cannot change places.
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
        SetKitSkinModule(module);

        CDlgMessage box(module, nullptr);
        box.SetTitle("提示");
        box.SetMessageText("确定要删除选中的录像计划吗？");
        box.SetMessageType(CDlgMessage::kQuestion);
        box.SetButtonTexts("确定", "取消");
        kvui::test::SetModalHandler([&](CDialog& d) {
            // EXPECT and not ASSERT: the lambda returns a value, and GoogleTest's fatal checks
            // compile only in functions that return void.
            EXPECT_TRUE(SaveShot(kittest::Shot(d), skin, "message_box_ok_cancel")) << skin;
            return static_cast<INT_PTR>(IDCANCEL);
        });
        EXPECT_EQ(box.DoModal(), IDCANCEL);
        kvui::test::SetModalHandler(nullptr);

        const auto shoot = [skin](const char* what) {
            // Copies both pointers, since the returned handler runs after shoot itself has ended.
            return [skin, what](QFileDialog& d) {
                d.resize(640, 420);
                EXPECT_TRUE(SaveShot(d.grab().toImage(), skin, what)) << skin;
                return static_cast<int>(QDialog::Rejected);
            };
        };
        kvui::test::SetChooserHandler(shoot("choose_file"));
        std::string file = root + "/报警.wav";
        EXPECT_EQ(ChooseFile(file, "wav", nullptr), kChooserCancelled);
        kvui::test::SetChooserHandler(shoot("choose_folder"));
        std::string folder = root;
        EXPECT_EQ(ChooseFolder(nullptr, folder), kChooserCancelled);
        kvui::test::SetChooserHandler(nullptr);

        // Kit and style sheet let go of the module before it is freed.
        SetKitSkinModule(0);
        SkinXml::GetInstance()->Clear();
        FreeResourceModule(module);
    }
}

}  // namespace kv_chooserscreenshottest
