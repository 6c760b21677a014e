// The tour dialogs as the operator fills them: the interval range, the blank name, the split
// mode picked from the list, the info dialogs' number, and their pictures in both skins.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/SkinXml.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Panox/Dialogs/DlgDecOutTourAdd.h"
#include "plugins/Panox/Dialogs/DlgTourInfo.h"
#include "plugins/Panox/Dialogs/TourInterval.h"
#include "plugins/Panox/tests/support/StrategyTreeHarness.h"
#include "plugins/Panox/tests/support/TestSkin.h"

namespace tour_dialogs_test {

// Each test builds its dialog, types into it through RunAdd or a modal handler of its own, and
// reads the dialog afterwards, since its fields outlive DoModal.
class TourDialogsTest : public panox_test::SkinnedDialogTest {
protected:
    // The defaults are valid in every field, 15 being the lowest interval taken, so a test spoils
    // only the field it is about.
    struct Typed {
        std::string name = "屏";
        std::string screen = "15";
        std::string camera = "15";
        int mode = -1;  // untouched
    };
    // The dialog filled and OK clicked once; the boxes it showed, and its result.
    INT_PTR RunAdd(CDlgDecOutTourAdd& dialog, const Typed& typed, std::vector<std::string>* boxes) {
        dialog.SetSkinModule(skin_);
        dialog.SetTitleText("添加解码屏");
        // DoModal enters this handler for the add dialog, and the click on OK may enter it again,
        // nested, for a message box. The cast tells the two apart: a box is noted and closed with
        // IDOK. When the click is accepted the dialog has its own result, and the tests expect
        // IDOK from DoModal even though the handler returns IDCANCEL.
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            if (auto* box = dynamic_cast<CDlgMessage*>(&d)) {
                EXPECT_EQ(box->GetMessageType(), 2);
                EXPECT_STREQ(box->GetTitle(), "提示");
                boxes->push_back(box->GetMessageText());
                return IDOK;
            }
            dialog.NameBox().SetWindowText(typed.name.c_str());
            dialog.ScreenIntervalBox().SetWindowText(typed.screen.c_str());
            dialog.CameraIntervalBox().SetWindowText(typed.camera.c_str());
            if (typed.mode >= 0) panox_test::PickMode(dialog, typed.mode);
            panox_test::ClickButton(d, CDlgDecOutTourAdd::kOkId);
            return IDCANCEL;  // the dialog stayed open: the operator gives up
        });
        return dialog.DoModal();
    }
};

TEST_F(TourDialogsTest, IntervalsFrom15To3600AreTakenOthersRefused) {
    // Both ends of the range, their neighbours just outside, an empty text, zero, a number too
    // large for a 32-bit int, and digits followed by a letter.
    struct Case {
        const char* text;
        bool taken;
    } cases[] = {{"15", true},  {"3600", true}, {"14", false},          {"3601", false},
                 {"", false},   {"0", false},   {"99999999999", false}, {"15x", false}};
    for (const Case& c : cases) {
        int seconds = -1;
        EXPECT_EQ(panox::ReadTourInterval(c.text, &seconds), c.taken) << c.text;
        // Each text goes once into the screen box and once into the camera box while the other
        // keeps 15, so a refusal can only come from the box under test.
        for (bool screenBox : {true, false}) {
            Typed typed;
            (screenBox ? typed.screen : typed.camera) = c.text;
            CDlgDecOutTourAdd dialog(nullptr);
            std::vector<std::string> boxes;
            EXPECT_EQ(RunAdd(dialog, typed, &boxes), c.taken ? IDOK : IDCANCEL) << c.text;
            if (c.taken) {
                EXPECT_TRUE(boxes.empty()) << c.text;
                // Only accepted texts get here, so std::stoi has a plain number to read.
                EXPECT_EQ(screenBox ? dialog.ScreenInterval() : dialog.CameraInterval(),
                          std::stoi(c.text));
            } else {
                // Comparing the whole list also checks that a single box was shown, not one for
                // each field.
                EXPECT_EQ(boxes, std::vector<std::string>{"请输入值在15-3600之间！"}) << c.text;
                // A refused text stays in its box for correction. In the camera pass this compares
                // the untouched 15.
                EXPECT_EQ(dialog.ScreenIntervalBox().GetWindowText(), typed.screen);
            }
        }
    }
}

TEST_F(TourDialogsTest, ABlankNameIsToldFirstAndANameComesBackAsTyped) {
    // The name and the screen interval are both wrong. Only the name's message may appear, which
    // shows that the name is checked first and that the check stops there.
    Typed blank;
    blank.name = "   ";
    blank.screen = "0";
    std::vector<std::string> boxes;
    CDlgDecOutTourAdd refused(nullptr);
    EXPECT_EQ(RunAdd(refused, blank, &boxes), IDCANCEL);
    EXPECT_EQ(boxes, std::vector<std::string>{"请输入有效值！"});
    Typed typed;
    // The leading space has to survive: blanks count only when deciding whether there is a name at
    // all.
    typed.name = " 左屏";
    CDlgDecOutTourAdd dialog(nullptr);
    boxes.clear();
    ASSERT_EQ(RunAdd(dialog, typed, &boxes), IDOK);
    EXPECT_EQ(dialog.GetScreenName(), " 左屏");
    EXPECT_EQ(dialog.CellCount(), 1);  // the list untouched
}

TEST_F(TourDialogsTest, TheSplitModePickedGivesTheCellCount) {
    // The count is the square of the position plus one: position 2 is "3*3" and gives 9 cells.
    const int counts[] = {1, 4, 9, 16};
    for (int position = 0; position < 4; ++position) {
        Typed typed;
        typed.mode = position;
        CDlgDecOutTourAdd dialog(nullptr);
        std::vector<std::string> boxes;
        ASSERT_EQ(RunAdd(dialog, typed, &boxes), IDOK);
        EXPECT_EQ(dialog.CellCount(), counts[position]);
        EXPECT_EQ(dialog.ModeList().GetLBText(position),
                  std::vector<std::string>({"1*1", "2*2", "3*3", "4*4"})[position]);
    }
}

TEST_F(TourDialogsTest, TheInfoDialogsShowTheNumberAsStored) {
    // 0 lies below the range the add dialog takes, yet it is shown as it is, because these dialogs
    // only display.
    for (int interval : {0, 15, 3600}) {
        CDlgDecOutTourInfo screen(nullptr);
        CDlgDecDisTourInfo camera(nullptr);
        // The casts give both pointers one type, without which the braced list could not be
        // deduced.
        for (CDlgTourInfo* dialog : {static_cast<CDlgTourInfo*>(&screen),
                                     static_cast<CDlgTourInfo*>(&camera)}) {
            dialog->SetSkinModule(skin_);
            dialog->SetInterval(interval);
            std::string shown;
            // Set anew for each dialog, because it captures this pass's variables by reference.
            // The field is read while the dialog is open.
            kvui::test::SetModalHandler([&](CDialog&) -> INT_PTR {
                shown = dialog->ValueField().GetText();
                return IDCANCEL;
            });
            dialog->DoModal();
            EXPECT_EQ(shown, std::to_string(interval));
        }
    }
}

TEST_F(TourDialogsTest, Screenshots) {
    for (const char* skin : {"Nocta", "Cyano"}) {
        // The skin is switched before the dialogs are built, so that all three are handed the one
        // of this pass.
        UseSkin(skin);
        CDlgDecOutTourAdd add(nullptr);
        add.SetSkinModule(skin_);
        add.SetTitleText("添加解码屏");
        add.HideCloseButton();
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            panox_test::PickMode(add, 2);
            // Only the saving is checked; the picture is not compared with anything.
            EXPECT_TRUE(kittest::Shot(d).save(
                QString("%1/%2_videowall_tour_add.png").arg(kittest::ScreenshotDir(), skin)));
            return IDCANCEL;
        });
        add.DoModal();
        CDlgDecOutTourInfo info(nullptr);
        info.SetSkinModule(skin_);
        info.SetInterval(120);
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            EXPECT_TRUE(kittest::Shot(d).save(
                QString("%1/%2_videowall_tour_info.png").arg(kittest::ScreenshotDir(), skin)));
            return IDCANCEL;
        });
        info.DoModal();
        CDlgDecDisTourInfo camera(nullptr);
        camera.SetSkinModule(skin_);
        camera.SetInterval(40);
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            EXPECT_TRUE(kittest::Shot(d).save(QString("%1/%2_videowall_camera_tour_info.png")
                                                  .arg(kittest::ScreenshotDir(), skin)));
            return IDCANCEL;
        });
        camera.DoModal();
    }
}

}  // namespace tour_dialogs_test
