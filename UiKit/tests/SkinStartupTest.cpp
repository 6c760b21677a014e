/*
 * Checks StartSkin as a whole: a stored library path and a skin folder go in, and a module handle,
 * or zero with a report, comes out. The fixture collects message box texts for comparison. For the
 * installed skins, a table of sections is run through Read, which picks the SkinXml getter for
 * each row, and then numbered images are loaded from the returned module. The style sheet sits in
 * the process-wide SkinXml reader that StartSkin fills, so it has to be cleared after each test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Ui/Image.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/WinMessages.h"
#include "Platform/Win/DebugOutput.h"
#include "UiKit/SkinStartup.h"
#include "UiKit/SkinXml.h"

namespace skin_startup_test {

// KV_BIN_DIR has to be defined by the build as a string. Nocta and Cyano are expected under this
// folder, and Absent must not exist there.
const std::string kSkinFolder = std::string(KV_BIN_DIR) + "/skin";

class SkinStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler answers IDOK at once, so a failing start does not wait for a user. It
        // captures this and must therefore not stay installed beyond the life of the fixture.
        kvui::test::SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            boxes_.push_back(r.text);
            return IDOK;
        });
    }
    void TearDown() override {
        // Both resets concern state outside the fixture: the handler would otherwise refer to a
        // destroyed object, and the reader would carry this skin's sheet into the next test of the
        // process.
        kvui::test::SetMessageBoxHandler(nullptr);
        SkinXml::GetInstance()->Clear();
    }
    std::vector<std::string> boxes_;
};

// The skin folder exists and holds an image but no sheet, which separates this failure from that
// of a missing skin: the same zero, another text. Of the stored path only the name Broken has a
// counterpart under the given root.
TEST_F(SkinStartupTest, ASkinWithoutItsStyleSheetStopsTheStartUp) {
    QTemporaryDir root;
    QDir(root.path()).mkpath("Broken/png");
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before StartSkin looks at the folder.
    std::ofstream(root.path().toStdString() + "/Broken/png/525.png") << "x";
    EXPECT_EQ(StartSkin("\\Skin\\Black\\Broken.dll", SkinFailureReport::kMessageBox,
                        root.path().toStdString()),
              0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], std::string("xml资源加载失败!"));
}

// Runs the same failure through both report channels. The box count is 1 after the first call and
// must still be 1 after the second, which shows that kDebugOutput raises no box.
TEST_F(SkinStartupTest, AMissingSkinIsReportedAsTheDeliverableDoes) {
    EXPECT_EQ(StartSkin("\\Skin\\Black\\Absent.dll", SkinFailureReport::kMessageBox, kSkinFolder),
              0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0], std::string("加载图片资源失败!"));

    // Has to exist before the next call, because it collects what that call writes.
    kvwin::DebugOutputCapture capture;
    EXPECT_EQ(StartSkin("..\\..\\Absent.dll", SkinFailureReport::kDebugOutput, kSkinFolder), 0);
    EXPECT_TRUE(capture.Contains("加载图片资源失败"));
    EXPECT_EQ(boxes_.size(), 1u);
}

// Every section path a window asks for, with the kind read there.
enum class Kind {
    Button,
    Text,
    List,
    Tree,
    Menu,
    Dialog,
    Window,
    Message,
    View,
    Group,
    PlayChild,
    Scale,
    Slider,
    Panel,
    DragBar,
    Alarm,
    Login
};

// The length of path must suit kind, because Read indexes the steps without checking: two for
// DragBar, Alarm and Login, three or four for Text and Window, three for the rest.
struct Section {
    std::vector<const char*> path;
    Kind kind;
};

const std::vector<Section>& Sections() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid. A
    // new section is checked only once it has a row here.
    static const std::vector<Section> sections = {
        {{"Base", "Button", "BaseButton"}, Kind::Button},
        {{"Base", "Edit", "BaseEdit"}, Kind::Text},
        {{"Base", "Static", "BaseStatic"}, Kind::Text},
        {{"Base", "ListCtrl", "CheckBoxList"}, Kind::List},
        {{"Base", "ListCtrl", "ImageList"}, Kind::List},
        {{"Base", "Tree", "BaseTree"}, Kind::Tree},
        {{"Base", "Menu", "BaseMenu"}, Kind::Menu},
        {{"Base", "Dialog", "BaseModal"}, Kind::Dialog},
        {{"Base", "Dialog", "BaseDlg"}, Kind::Window},
        {{"Base", "Dialog", "MessageDlg"}, Kind::Message},
        {{"Base", "Dialog", "DlgPlugIn"}, Kind::Window},
        {{"Base", "Dialog", "Panel"}, Kind::Window},
        {{"Base", "Dialog", "DlgVideoView"}, Kind::View},
        {{"Base", "Dialog", "DlgDeviceGroup"}, Kind::Group},
        {{"Base", "Wnd", "PlayVideoWnd"}, Kind::Window},
        {{"Base", "Wnd", "PlayChildWnd"}, Kind::PlayChild},
        {{"Base", "Wnd", "UsgesCtrl"}, Kind::Window},
        {{"Function", "FuncBaseLib", "InfoTip", "Static"}, Kind::Text},
        {{"Function", "FuncBaseLib", "InfoTip", "Dialog"}, Kind::Window},
        {{"Function", "FuncBaseLib", "OperateTip", "Static"}, Kind::Text},
        {{"Function", "FuncBaseLib", "OperateTip", "Dialog"}, Kind::Window},
        {{"Function", "FuncBaseLib", "VolumeCtrl"}, Kind::Window},
        {{"Function", "FuncBaseLib", "PtzWnd"}, Kind::View},
        {{"Function", "FuncBaseLib", "AlarmInfo"}, Kind::Window},
        {{"Function", "PlayBack", "LableButton"}, Kind::Button},
        {{"Function", "PlayBack", "WndTitle", "NameStatic"}, Kind::Text},
        {{"Function", "PlayBack", "WndTitle", "InfoStatic"}, Kind::Text},
        {{"Function", "PlayBack", "RecordInfoParent"}, Kind::Window},
        {{"Function", "PlayBack", "RecordInfo"}, Kind::Window},
        {{"Function", "PlayBack", "DlgRecord"}, Kind::Window},
        {{"Function", "PlayBack", "RecordInfoScale"}, Kind::Scale},
        {{"Function", "PlayBack", "RecordInfoSlider"}, Kind::Slider},
        {{"Function", "RecordQuery", "Static"}, Kind::Text},
        {{"Function", "LiveVideo", "LableButton"}, Kind::Button},
        {{"Function", "LiveVideo", "CycleButton"}, Kind::Button},
        {{"Function", "LiveVideo", "CPUInfo", "Static"}, Kind::Text},
        {{"Function", "LiveVideo", "CycleConfig", "Static"}, Kind::Text},
        {{"Function", "LiveVideo", "DlgSmall"}, Kind::View},
        {{"Function", "FloatTitleBar", "TitleStatic"}, Kind::Text},
        {{"Function", "FloatTitleBar", "Dialog"}, Kind::Window},
        {{"Function", "FloatTitleBar", "FloatBarExpand"}, Kind::View},
        {{"Function", "DecodeWall", "DlgScreenWnd"}, Kind::Dialog},
        {{"Function", "DecodeWall", "DlgMgr"}, Kind::Window},
        {{"Function", "DecodeWall", "DragWnd"}, Kind::Window},
        {{"Function", "DecodeWall", "SubScreenWnd"}, Kind::View},
        {{"Function", "DecodeWall", "DecStrategyMgr", "Static"}, Kind::Text},
        {{"Function", "DecodeWall", "ScreenWndTitle", "Static"}, Kind::Text},
        {{"Function", "RecordManager", "LableButton"}, Kind::Button},
        {{"Function", "RecordManager", "RecordSelector"}, Kind::Window},
        {{"Function", "LogManager", "LableButton"}, Kind::Button},
        {{"Function", "Cavel", "Static"}, Kind::Text},
        {{"Function", "Cavel", "Main"}, Kind::Window},
        {{"Function", "Cavel", "Dialog"}, Kind::View},
        {{"Function", "Cavel", "AutoUpdateCheckStatic"}, Kind::Text},
        {{"Function", "NavigationBar", "LableButton"}, Kind::Button},
        {{"Function", "NavigationBar", "ImageList"}, Kind::Window},
        {{"Function", "Alarm", "LableButton"}, Kind::Button},
        {{"Function", "Quit", "Static"}, Kind::Text},
        {{"Function", "Init", "Static"}, Kind::Text},
        {{"Function", "Loginning", "Static"}, Kind::Text},
        {{"Function", "Loginning", "Dialog"}, Kind::Window},
        {{"Function", "FunctionPanel", "Static"}, Kind::Text},
        {{"Function", "FunctionPanel", "Dlg"}, Kind::Panel},
        {{"Function", "MainPanel", "Static"}, Kind::Text},
        {{"Function", "DlgDrag"}, Kind::DragBar},
        {{"Function", "ClientViewBar"}, Kind::DragBar},
        {{"Function", "DlgAlarm"}, Kind::Alarm},
        {{"Function", "Login"}, Kind::Login},
    };
    return sections;
}

bool Read(const SkinXml& x, const Section& s) {
    const auto& p = s.path;
    switch (s.kind) {
        case Kind::Button: {
            ButtonStyle r;
            return x.GetButtonStyle(p[0], p[1], p[2], r);
        }
        // A fourth step means that the style sits one element deeper:
        // Function/FuncBaseLib/InfoTip/Static takes the child getter, Base/Static/BaseStatic the
        // plain one.
        case Kind::Text: {
            TextStyle r;
            return p.size() == 4 ? x.GetChildTextStyle(p[0], p[1], p[2], p[3], r)
                                 : x.GetTextStyle(p[0], p[1], p[2], r);
        }
        case Kind::List: {
            ListCtrlStyle r;
            return x.GetListCtrlStyle(p[0], p[1], p[2], r);
        }
        case Kind::Tree: {
            TreeStyle r;
            return x.GetTreeStyle(p[0], p[1], p[2], r);
        }
        // This getter takes no path, so the steps of the row serve only as the label of a failure.
        case Kind::Menu: {
            MenuStyle r;
            return x.GetBaseMenuStyle(r);
        }
        case Kind::Dialog: {
            DialogStyle r;
            return x.GetDialogStyle(p[0], p[1], p[2], r);
        }
        case Kind::Window: {
            WindowStyle r;
            return p.size() == 4 ? x.GetChildWindowStyle(p[0], p[1], p[2], p[3], r)
                                 : x.GetWindowStyle(p[0], p[1], p[2], r);
        }
        case Kind::Message: {
            MessageDlgStyle r;
            return x.GetMessageDlgStyle(p[0], p[1], p[2], r);
        }
        case Kind::View: {
            ViewStyle r;
            return x.GetViewStyle(p[0], p[1], p[2], r);
        }
        case Kind::Group: {
            DeviceGroupStyle r;
            return x.GetDeviceGroupStyle(p[0], p[1], p[2], r);
        }
        case Kind::PlayChild: {
            PlayChildWndStyle r;
            return x.GetPlayChildWndStyle(p[0], p[1], p[2], r);
        }
        case Kind::Scale: {
            RecordInfoScaleStyle r;
            return x.GetRecordInfoScaleStyle(p[0], p[1], p[2], r);
        }
        case Kind::Slider: {
            RecordInfoSliderStyle r;
            return x.GetRecordInfoSliderStyle(p[0], p[1], p[2], r);
        }
        case Kind::Panel: {
            FunctionPanelStyle r;
            return x.GetFunctionPanelStyle(p[0], p[1], p[2], r);
        }
        // This kind and the two after it use two steps. Function/DlgDrag has no third, so p[2]
        // would be out of bounds.
        case Kind::DragBar: {
            DragBarStyle r;
            return x.GetDragBarStyle(p[0], p[1], r);
        }
        case Kind::Alarm: {
            AlarmDialogStyle r;
            return x.GetAlarmDialogStyle(p[0], p[1], r);
        }
        case Kind::Login: {
            LoginDialogStyle r;
            return x.GetLoginDialogStyle(p[0], p[1], r);
        }
    }
    // Each enumerator returns inside the switch, so this is reached only for a value outside Kind,
    // and it makes the check fail.
    return false;
}

// Starts the installed skins in turn. The second start replaces the first skin's sheet in the
// shared reader, so the checks on a skin have to stay in its own pass of the loop.
TEST_F(SkinStartupTest, BothInstalledSkinsCarryEverySectionAndImage) {
    for (const char* stored : {"\\Skin\\Black\\Nocta.dll", "\\Skin\\Blue\\Cyano.dll"}) {
        SCOPED_TRACE(stored);
        const HMODULE module = StartSkin(stored, SkinFailureReport::kMessageBox, kSkinFolder);
        // Fatal, because the image checks need a valid module. The section checks are not, so one
        // run can list several gaps.
        ASSERT_NE(module, 0);
        EXPECT_TRUE(boxes_.empty());
        for (const Section& s : Sections()) {
            std::string path;
            for (const char* step : s.path) path += std::string("/") + step;
            EXPECT_TRUE(Read(*SkinXml::GetInstance(), s)) << path;
        }
        DialogStyle modal;
        ASSERT_TRUE(SkinXml::GetInstance()->GetBaseModalStyle(modal));
        EXPECT_EQ(modal.captionFontFace, std::string("宋体"));
        for (UINT id : {525u, 526u, 527u, 528u, 529u, 530u, 531u, 532u, 533u, 538u, 539u, 540u,
                        542u, 749u, 928u, 414u, 725u, 726u}) {
            KvImage image;
            EXPECT_TRUE(image.LoadResource(module, id, "PNG")) << id;
        }
        for (UINT id : {283u, 284u, 285u, 277u, 278u, 279u, 286u}) {
            KvImage image;
            EXPECT_TRUE(image.LoadResource(module, id, "BITMAP")) << id;
        }
        // The frame pieces fit the rectangles the dialog draws them into.
        KvImage corner, strip;
        // The sizes mean nothing for an image that did not load, so these loads are fatal, while
        // the loops above only record a failure.
        ASSERT_TRUE(corner.LoadResource(module, 525, "PNG"));
        EXPECT_EQ(corner.GetWidth(), 9);
        EXPECT_EQ(corner.GetHeight(), 33);
        ASSERT_TRUE(strip.LoadResource(module, 533, "PNG"));
        EXPECT_EQ(strip.GetWidth(), 4 * 20);
        EXPECT_EQ(strip.GetHeight(), 20);
        FreeResourceModule(module);
    }
}

}  // namespace skin_startup_test
