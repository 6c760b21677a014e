/*
 * Tests the style sheet reader by feeding it small generated sheets and comparing the records that
 * its getters fill. Attribute values are derived from their positions, so a getter that mixes up
 * two fields is caught. The fixture writes a sheet into a temporary skin folder, loads the folder
 * as a module and has the process-wide SkinXml reader parse it. That reader keeps its document
 * until Clear, so a test has to leave it empty for the next one.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <string>

#include "Platform/Ui/ResourceModule.h"
#include "UiKit/SkinXml.h"

namespace skin_xml_test {

// Attribute k of a test style: colour k*10.k*10+1.k*10+2, number k*7, rectangle k.k+1.k+2.k+3,
// face "songti"; so every field shows which attribute it came from.
SkinColor Colour(int k) { return SkinColor{k * 10, k * 10 + 1, k * 10 + 2}; }
int32_t Number(int k) { return k * 7; }
SkinRect Rect(int k) { return SkinRect{k, k + 1, k + 2, k + 3}; }

// Attributes for a form string: c colour, n number, f face, r rectangle.
std::string Attrs(const std::string& forms) {
    // Each attribute starts with a space, so the result can directly follow an element name. The
    // forms "cn" give a1="10.11.12" and a2="14".
    std::string out;
    for (size_t i = 0; i < forms.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        std::string value;
        switch (forms[i]) {
            case 'c':
                value = std::to_string(k * 10) + "." + std::to_string(k * 10 + 1) + "." +
                        std::to_string(k * 10 + 2);
                break;
            case 'n':
                value = std::to_string(Number(k));
                break;
            case 'r':
                value = std::to_string(k) + "." + std::to_string(k + 1) + "." +
                        std::to_string(k + 2) + "." + std::to_string(k + 3);
                break;
            default:
                value = "songti";
                break;
        }
        out += " a" + std::to_string(k) + "=\"" + value + "\"";
    }
    return out;
}

// The letters stand in the order of the record's fields, since the reader goes by position. In
// kList the fourth letter, r, is the header gradient and the fifth, n, the row height. A new field
// in a record means changing its string here and the expectations of the getter test together.
const char* const kButton = "cnf";
const char* const kText = "cnfc";
const char* const kList = "ncnrnccnccc";
const char* const kTree = "cccnncccccc";
const char* const kDialog = "cnfccc";

std::string Element(const std::string& name, const std::string& forms,
                    const std::string& inner = "") {
    // Without inner text the element closes itself. An empty forms string gives an element that
    // only groups others, such as Button around BaseButton.
    return "<" + name + Attrs(forms) + (inner.empty() ? "/>" : ">" + inner + "</" + name + ">");
}

// A sheet with every kind at the paths its getters read.
std::string FullSheet() {
    // The comment ahead of the root and the root's name show that the reader finds the root
    // element without asking for a certain name. CheckBoxList gets twelve attributes for a record
    // of eleven, and Login has both attributes and a child. There is no Menu element, and the
    // DlgDrag inside Other lies one level deeper than the drag bar getter looks; tests below rely
    // on both.
    return "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<!-- a comment first -->\n<AnyRoot>"
           "<Base>" +
           Element("Button", "", Element("BaseButton", kButton)) +
           Element("Edit", "", Element("BaseEdit", kText)) +
           Element("Static", "", Element("BaseStatic", kText)) +
           Element(
               "ListCtrl", "",
               Element("CheckBoxList", std::string(kList) + "c") + Element("ImageList", kList)) +
           Element("Tree", "", Element("BaseTree", kTree)) +
           Element("Dialog", "",
                   Element("BaseModal", kDialog) + Element("BaseDlg", "c") +
                       Element("MessageDlg", kText) + Element("DlgVideoView", "cc") +
                       Element("DlgDeviceGroup", "cncc")) +
           Element("Wnd", "", Element("PlayChildWnd", kText)) + "</Base><Function>" +
           Element("FuncBaseLib", "",
                   Element("InfoTip", "", Element("Static", kText) + Element("Dialog", "c")) +
                       Element("VolumeCtrl", "c")) +
           Element("PlayBack", "",
                   Element("LableButton", kButton) + Element("RecordInfoScale", "cccc") +
                       Element("RecordInfoSlider", "ccccccc")) +
           Element("RecordQuery", "", Element("Static", kText)) +
           Element("DecodeWall", "", Element("DlgScreenWnd", kDialog)) +
           Element("FunctionPanel", "", Element("Dlg", "ccc")) +
           Element("Login", "cnfcc", Element("Remember", "cnfcc")) + Element("DlgDrag", "ccc") +
           Element("DlgAlarm", "cccc") + Element("Other", "", Element("DlgDrag", "c")) +
           "</Function></AnyRoot>";
}

class SkinXmlTest : public ::testing::Test {
protected:
    // Can be called several times in one test. A failing assertion leaves only this helper, so the
    // calling test goes on.
    void Load(const std::string& sheet) {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath("xml");
        // The file name has to match kStyleSheetId, the id asked for below. Truncation removes the
        // former sheet, binary mode keeps the bytes as given, and the temporary stream closes at
        // the end of the statement, before the reader needs the file.
        std::ofstream(dir_.path().toStdString() + "/xml/292.xml",
                      std::ios::binary | std::ios::trunc)
            << sheet;
        // The module is loaded once, while the file under it may change. The songti test writes
        // five sheets for the same module, so it depends on changed text being parsed anew and not
        // taken for the sheet already loaded.
        if (module_ == 0) module_ = LoadResourceModule(dir_.path().toStdString());
        reader_->SetSkinModule(module_);
        ASSERT_TRUE(reader_->LoadFromResource(SkinXml::kStyleSheetId));
    }
    void TearDown() override {
        // The shared reader is emptied before its module is released. The next test may count on
        // that, as MissingStylesLeaveTheRecordAsTheCallerSetIt does when it reads before loading.
        reader_->Clear();
        FreeResourceModule(module_);
    }
    QTemporaryDir dir_;
    HMODULE module_ = 0;
    SkinXml* reader_ = SkinXml::GetInstance();
};

// One sheet serves all the getters. Checks that several entries share sit in lambdas, and the loop
// at the end runs the entries one by one.
TEST_F(SkinXmlTest, EveryGetterFillsItsRecordInAttributeOrder) {
    Load(FullSheet());
    const SkinXml& x = *reader_;
    const std::string face = "宋体";
    const auto text = [&](const TextStyle& s) {
        EXPECT_EQ(s.textColor, Colour(1));
        EXPECT_EQ(s.fontSize, Number(2));
        EXPECT_EQ(s.fontFace, face);
        EXPECT_EQ(s.bkColor, Colour(4));
    };
    const auto button = [&](const ButtonStyle& s) {
        EXPECT_EQ(s.textColor, Colour(1));
        EXPECT_EQ(s.fontSize, Number(2));
        EXPECT_EQ(s.fontFace, face);
    };
    // The one record with a rectangle. Its values follow the positions in kList: the gradient is
    // 4, 5, 6, 7, the row height 35 and the cell font height 56.
    const auto list = [&](const ListCtrlStyle& s) {
        EXPECT_EQ(s.headerHeightFactor, Number(1));
        EXPECT_EQ(s.headerTextColor, Colour(2));
        EXPECT_EQ(s.headerFontHeight, Number(3));
        EXPECT_EQ(s.headerGradient, Rect(4));
        EXPECT_EQ(s.rowHeight, Number(5));
        EXPECT_EQ(s.bkColor, Colour(6));
        EXPECT_EQ(s.cellTextColor, Colour(7));
        EXPECT_EQ(s.cellFontHeight, Number(8));
        EXPECT_EQ(s.imageMaskColor, Colour(9));
        EXPECT_EQ(s.selectedRowColor, Colour(10));
        EXPECT_EQ(s.spareColor, Colour(11));
    };
    const auto dialog = [&](const DialogStyle& s) {
        EXPECT_EQ(s.captionTextColor, Colour(1));
        EXPECT_EQ(s.captionFontSize, Number(2));
        EXPECT_EQ(s.captionFontFace, face);
        EXPECT_EQ(s.bodyColor, Colour(4));
        EXPECT_EQ(s.frameColor, Colour(5));
        EXPECT_EQ(s.markedFrameColor, Colour(6));
    };
    const auto login = [&](const LoginDialogStyle& s) {
        EXPECT_EQ(s.inputTextColor, Colour(1));
        EXPECT_EQ(s.fontSize, Number(2));
        EXPECT_EQ(s.fontFace, face);
        EXPECT_EQ(s.inputBkColor, Colour(4));
        EXPECT_EQ(s.fieldBkColor, Colour(5));
    };

    // A fatal assertion inside an entry leaves only that lambda, so a getter that fails does not
    // keep the others from being checked. The lambdas refer to the locals above and have to run
    // before the test returns.
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"GetBaseButtonStyle",
         [&] {
             ButtonStyle s;
             ASSERT_TRUE(x.GetBaseButtonStyle(s));
             button(s);
         }},
        {"GetBaseEditStyle",
         [&] {
             TextStyle s;
             ASSERT_TRUE(x.GetBaseEditStyle(s));
             text(s);
         }},
        {"GetBaseStaticStyle",
         [&] {
             TextStyle s;
             ASSERT_TRUE(x.GetBaseStaticStyle(s));
             text(s);
         }},
        {"GetBaseCheckBoxListStyle",
         [&] {
             ListCtrlStyle s;
             ASSERT_TRUE(x.GetBaseCheckBoxListStyle(s));
             list(s);
         }},
        {"GetBaseTreeStyle",
         [&] {
             TreeStyle s;
             ASSERT_TRUE(x.GetBaseTreeStyle(s));
             EXPECT_EQ(s.itemMaskColor, Colour(1));
             EXPECT_EQ(s.checkMaskColor, Colour(2));
             EXPECT_EQ(s.buttonMaskColor, Colour(3));
             EXPECT_EQ(s.itemHeight, Number(4));
             EXPECT_EQ(s.indent, Number(5));
             EXPECT_EQ(s.textColor, Colour(6));
             EXPECT_EQ(s.hotTextColor, Colour(7));
             EXPECT_EQ(s.bkColor, Colour(8));
             EXPECT_EQ(s.selectColor1, Colour(9));
             EXPECT_EQ(s.selectColor2, Colour(10));
             EXPECT_EQ(s.lineColor, Colour(11));
         }},
        {"GetBaseModalStyle",
         [&] {
             DialogStyle s;
             ASSERT_TRUE(x.GetBaseModalStyle(s));
             dialog(s);
         }},
        {"GetBaseDlgStyle",
         [&] {
             WindowStyle s;
             ASSERT_TRUE(x.GetBaseDlgStyle(s));
             EXPECT_EQ(s.bkColor, Colour(1));
         }},
        {"GetMessageDlgStyle",
         [&] {
             MessageDlgStyle s, t;
             // Both overloads face the same expectations, so the short form has to yield what
             // Base/Dialog/MessageDlg holds.
             ASSERT_TRUE(x.GetMessageDlgStyle(s));
             ASSERT_TRUE(x.GetMessageDlgStyle("Base", "Dialog", "MessageDlg", t));
             for (const MessageDlgStyle* m : {&s, &t}) {
                 EXPECT_EQ(m->textColor, Colour(1));
                 EXPECT_EQ(m->fontSize, Number(2));
                 EXPECT_EQ(m->fontFace, face);
                 EXPECT_EQ(m->bkColor, Colour(4));
             }
         }},
        {"GetButtonStyle",
         [&] {
             ButtonStyle s;
             ASSERT_TRUE(x.GetButtonStyle("Function", "PlayBack", "LableButton", s));
             button(s);
         }},
        {"GetEditStyle",
         [&] {
             TextStyle s;
             ASSERT_TRUE(x.GetEditStyle("Base", "Edit", "BaseEdit", s));
             text(s);
         }},
        {"GetTextStyle",
         [&] {
             TextStyle s;
             ASSERT_TRUE(x.GetTextStyle("Function", "RecordQuery", "Static", s));
             text(s);
         }},
        {"GetChildTextStyle",
         [&] {
             TextStyle s;
             ASSERT_TRUE(x.GetChildTextStyle("Function", "FuncBaseLib", "InfoTip", "Static", s));
             text(s);
         }},
        {"GetListCtrlStyle",
         [&] {
             ListCtrlStyle s;
             ASSERT_TRUE(x.GetListCtrlStyle("Base", "ListCtrl", "ImageList", s));
             list(s);
         }},
        {"GetTreeStyle",
         [&] {
             TreeStyle s;
             ASSERT_TRUE(x.GetTreeStyle("Base", "Tree", "BaseTree", s));
             // The full set of tree fields is compared under GetBaseTreeStyle; here the last one
             // shows that the explicit path reaches the element.
             EXPECT_EQ(s.lineColor, Colour(11));
         }},
        {"GetDialogStyle",
         [&] {
             DialogStyle s;
             ASSERT_TRUE(x.GetDialogStyle("Function", "DecodeWall", "DlgScreenWnd", s));
             dialog(s);
         }},
        {"GetWindowStyle",
         [&] {
             WindowStyle s;
             ASSERT_TRUE(x.GetWindowStyle("Function", "FuncBaseLib", "VolumeCtrl", s));
             EXPECT_EQ(s.bkColor, Colour(1));
         }},
        {"GetChildWindowStyle",
         [&] {
             WindowStyle s;
             ASSERT_TRUE(x.GetChildWindowStyle("Function", "FuncBaseLib", "InfoTip", "Dialog", s));
             EXPECT_EQ(s.bkColor, Colour(1));
         }},
        {"GetPlayChildWndStyle",
         [&] {
             PlayChildWndStyle s;
             ASSERT_TRUE(x.GetPlayChildWndStyle("Base", "Wnd", "PlayChildWnd", s));
             EXPECT_EQ(s.textColor, Colour(1));
             EXPECT_EQ(s.fontSize, Number(2));
             EXPECT_EQ(s.fontFace, face);
             EXPECT_EQ(s.bkColor, Colour(4));
         }},
        {"GetViewStyle",
         [&] {
             ViewStyle s;
             ASSERT_TRUE(x.GetViewStyle("Base", "Dialog", "DlgVideoView", s));
             EXPECT_EQ(s.frameColor, Colour(1));
             EXPECT_EQ(s.currentFrameColor, Colour(2));
         }},
        {"GetDeviceGroupStyle",
         [&] {
             DeviceGroupStyle s;
             ASSERT_TRUE(x.GetDeviceGroupStyle("Base", "Dialog", "DlgDeviceGroup", s));
             EXPECT_EQ(s.bkColor, Colour(1));
             EXPECT_EQ(s.fontSize, Number(2));
             EXPECT_EQ(s.searchTextColor, Colour(3));
             EXPECT_EQ(s.searchTextColor2, Colour(4));
         }},
        {"GetRecordInfoScaleStyle",
         [&] {
             RecordInfoScaleStyle s;
             ASSERT_TRUE(x.GetRecordInfoScaleStyle("Function", "PlayBack", "RecordInfoScale", s));
             EXPECT_EQ(s.bkColor, Colour(1));
             EXPECT_EQ(s.minuteLabelColor, Colour(2));
             EXPECT_EQ(s.secondLabelColor, Colour(3));
             EXPECT_EQ(s.timeLabelColor, Colour(4));
         }},
        {"GetRecordInfoSliderStyle",
         [&] {
             RecordInfoSliderStyle s;
             ASSERT_TRUE(x.GetRecordInfoSliderStyle("Function", "PlayBack", "RecordInfoSlider", s));
             EXPECT_EQ(s.color1, Colour(1));
             EXPECT_EQ(s.color4, Colour(4));
             EXPECT_EQ(s.color7, Colour(7));
         }},
        {"GetFunctionPanelStyle",
         [&] {
             FunctionPanelStyle s;
             ASSERT_TRUE(x.GetFunctionPanelStyle("Function", "FunctionPanel", "Dlg", s));
             EXPECT_EQ(s.bkColor, Colour(1));
             EXPECT_EQ(s.boxFrameColor, Colour(2));
             EXPECT_EQ(s.lineColor, Colour(3));
         }},
        {"GetDragBarStyle",
         [&] {
             DragBarStyle s;
             ASSERT_TRUE(x.GetDragBarStyle("Function", "DlgDrag", s));
             EXPECT_EQ(s.bandColor, Colour(1));
             EXPECT_EQ(s.leftEdgeColor, Colour(2));
             EXPECT_EQ(s.rightEdgeColor, Colour(3));
         }},
        {"GetAlarmDialogStyle",
         [&] {
             AlarmDialogStyle s;
             ASSERT_TRUE(x.GetAlarmDialogStyle("Function", "DlgAlarm", s));
             EXPECT_EQ(s.leftEdgeColor, Colour(1));
             EXPECT_EQ(s.bodyColor, Colour(2));
             EXPECT_EQ(s.rightEdgeColor, Colour(3));
             EXPECT_EQ(s.bottomEdgeColor, Colour(4));
         }},
        {"GetLoginDialogStyle",
         [&] {
             LoginDialogStyle s, t;
             ASSERT_TRUE(x.GetLoginDialogStyle("Function", "Login", s));
             // Remember is a child of Login, so the longer path reads one level deeper. Both
             // elements carry the same forms, which is why one check fits both.
             ASSERT_TRUE(x.GetLoginDialogStyle("Function", "Login", "Remember", t));
             login(s);
             login(t);
         }},
        {"GetBaseMenuStyle",
         [&] {
             MenuStyle s;
             // The sheet has no Menu element, so success here does not depend on one.
             EXPECT_TRUE(x.GetBaseMenuStyle(s));
             EXPECT_TRUE(x.GetMenuStyle(s));
         }},
    };
    for (const auto& c : cases) {
        // The shared checks report their own place in a failure, so the trace adds which getter
        // was running.
        SCOPED_TRACE(c.first);
        c.second();
    }
}

// A getter that returns false must leave the record alone, so a caller can put its defaults in
// first and keep them when a style is absent.
TEST_F(SkinXmlTest, MissingStylesLeaveTheRecordAsTheCallerSetIt) {
    TextStyle preset;
    // FullSheet contains none of these values, so a stray write shows. bkColor keeps its default,
    // and unchanged compares that as well.
    preset.textColor = SkinColor{1, 2, 3};
    preset.fontSize = 99;
    preset.fontFace = "keep";
    const auto unchanged = [&](const TextStyle& s) {
        return s.textColor == preset.textColor && s.fontSize == 99 && s.fontFace == "keep" &&
               s.bkColor == SkinColor{};
    };
    // Before any sheet is loaded.
    TextStyle s = preset;
    // Holds only while the shared reader is empty, which the Clear calls of earlier tests see to.
    EXPECT_FALSE(reader_->GetBaseStaticStyle(s));
    EXPECT_TRUE(unchanged(s));
    MenuStyle menu;
    EXPECT_TRUE(reader_->GetBaseMenuStyle(menu));

    Load(FullSheet());
    // Each path has one wrong step: the third, the second, the first, and last a first step that
    // differs only in case, which shows that names are matched exactly.
    for (const auto& path :
         std::vector<std::vector<const char*>>{{"Base", "Static", "NoSuch"},
                                               {"Base", "Nope", "BaseStatic"},
                                               {"Nope", "Static", "BaseStatic"},
                                               {"base", "Static", "BaseStatic"}}) {
        s = preset;
        EXPECT_FALSE(reader_->GetTextStyle(path[0], path[1], path[2], s))
            << path[0] << "/" << path[1] << "/" << path[2];
        EXPECT_TRUE(unchanged(s));
    }
    s = preset;
    EXPECT_FALSE(reader_->GetChildTextStyle("Function", "FuncBaseLib", "InfoTip", "Nope", s));
    EXPECT_TRUE(unchanged(s));
    // A drag bar is read two levels down only.
    DragBarStyle bar;
    // A DlgDrag does exist at Function/Other/DlgDrag. It is not found, because Other is no direct
    // child of the root.
    EXPECT_FALSE(reader_->GetDragBarStyle("Other", "DlgDrag", bar));
}

// Shows the rule that an element needs at least as many attributes as its record has fields, and
// that a repeated name hides the later element.
TEST_F(SkinXmlTest, ShortDuplicateAndUnparsableElements) {
    // The usable BaseButton is inside the second Button. BaseStatic has two attributes where a
    // text style takes four, CheckBoxList has ten, and BaseEdit has five whose names run backwards
    // from z.
    Load(
        "<R><Base><Button/><Button><BaseButton a=\"1.1.1\" b=\"5\" c=\"x\"/></Button>"
        "<Static><BaseStatic a=\"1.2.3\" b=\"9\"/></Static>"
        "<ListCtrl><CheckBoxList" +
        Attrs("ncnrnccncc") +
        "/></ListCtrl>"
        "<Edit><BaseEdit z=\"4.5.6\" y=\"7\" x=\"Arial\" w=\"1.1.1\" extra=\"ignored\"/></Edit>"
        "<Dialog><BaseModal a=\"1.1.1\" b=\"9\" c=\"songti\" d=\"2.2.2\" e=\"255.0.0\" "
        "f=\"0.0.255\"/></Dialog>"
        "</Base></R>");
    ButtonStyle button;
    EXPECT_FALSE(reader_->GetBaseButtonStyle(button));  // only the first "Button" is ever looked at
    TextStyle text;
    text.fontSize = 42;
    EXPECT_FALSE(reader_->GetBaseStaticStyle(text));  // three attributes short
    // The two attributes that are there, 1.2.3 and 9, could be read, yet neither reaches the
    // record: nothing is filled in part.
    EXPECT_EQ(text.fontSize, 42);
    EXPECT_EQ(text.textColor, SkinColor{});
    ListCtrlStyle list;
    EXPECT_FALSE(reader_->GetBaseCheckBoxListStyle(list));  // ten of eleven
    ASSERT_TRUE(reader_->GetBaseEditStyle(text));  // names play no part; extras are ignored
    // Fields follow document order, so z, y and x supply colour, size and face.
    EXPECT_EQ(text.textColor, (SkinColor{4, 5, 6}));
    EXPECT_EQ(text.fontSize, 7);
    EXPECT_EQ(text.fontFace, "Arial");
    DialogStyle dialog;
    ASSERT_TRUE(reader_->GetBaseModalStyle(dialog));
    EXPECT_EQ(dialog.frameColor, (SkinColor{255, 0, 0}));
    EXPECT_EQ(dialog.markedFrameColor, (SkinColor{0, 0, 255}));

    // Text that does not parse still loads; its styles are just not there.
    Load("<<< this is no sheet >>>");
    text = TextStyle();
    EXPECT_FALSE(reader_->GetBaseStaticStyle(text));
}

// The two parsers are static and need no sheet. Both read each part as a leading integer, with 0
// for an empty part, as in 1..3, or for one that does not start with a number, as in x9.
TEST(SkinXmlValues, ColoursAndRectanglesSplitAtFullStops) {
    struct Case {
        const char* text;
        SkinColor colour;
        SkinRect rect;
    };
    for (const Case& c :
         {Case{"255.255.255", {255, 255, 255}, {255, 255, 255, 255}},
          Case{"255,255,255", {255, 255, 255}, {255, 255, 255, 255}},
          Case{"", {0, 0, 0}, {0, 0, 0, 0}}, Case{"128", {128, 128, 128}, {128, 128, 128, 128}},
          Case{"1.2", {1, 2, 1}, {1, 2, 1, 2}}, Case{"1.2.3.4", {1, 2, 3}, {1, 2, 3, 4}},
          Case{"1..3", {1, 0, 3}, {1, 0, 3, 1}}, Case{"1.2.3", {1, 2, 3}, {1, 2, 3, 1}},
          Case{" -5.+7.x9", {-5, 7, 0}, {-5, 7, 0, -5}},
          Case{"300.-1.256", {300, -1, 256}, {300, -1, 256, 300}}}) {
        SkinColor colour;
        SkinXml::ParseColor(c.text, colour);
        EXPECT_EQ(colour, c.colour) << '"' << c.text << '"';
        SkinRect rect;
        SkinXml::ParseRect(c.text, rect);
        EXPECT_EQ(rect, c.rect) << '"' << c.text << '"';
    }
    // Windows take the low 8 bits of each component.
    EXPECT_EQ((SkinColor{300, -1, 256}).ToColorRef(), RGB(44, 255, 0));
}

// A capital letter or a leading space leaves the name as written. The Chinese name passes through
// unchanged, so a sheet may use either form.
TEST_F(SkinXmlTest, OnlyTheExactWordSongtiBecomesTheChineseFace) {
    struct Case {
        const char* face;
        std::string expected;
    };
    for (const Case& c : {Case{"songti", "宋体"}, Case{"Songti", "Songti"},
                          Case{" songti", " songti"}, Case{"宋体", "宋体"}, Case{"", ""}}) {
        Load(std::string("<R><Base><Button><BaseButton a=\"1.1.1\" b=\"9\" c=\"") + c.face +
             "\"/></Button></Base></R>");
        ButtonStyle s;
        ASSERT_TRUE(reader_->GetBaseButtonStyle(s));
        EXPECT_EQ(s.fontFace, c.expected) << c.face;
    }
}

// Does without the fixture, whose Load writes a sheet each time. It also covers the other source,
// LoadFromFile, which takes a path instead of a resource id.
TEST(SkinXmlLoad, ASkinWithoutTheSheetAndAMissingFile) {
    QTemporaryDir dir;
    const HMODULE module = LoadResourceModule(dir.path().toStdString());
    // An empty folder still makes a module, so the failure that follows comes from the absent
    // sheet alone.
    ASSERT_NE(module, 0);
    SkinXml* reader = SkinXml::GetInstance();
    reader->SetSkinModule(module);
    EXPECT_FALSE(reader->LoadFromResource(SkinXml::kStyleSheetId));
    EXPECT_FALSE(reader->LoadFromFile((dir.path().toStdString() + "/none.xml").c_str()));
    std::ofstream(dir.path().toStdString() + "/sheet.xml")
        << "<R><Function><DlgDrag a=\"1.2.3\" b=\"4.5.6\" c=\"7.8.9\"/></Function></R>";
    // The reader can be used again after two failed loads, and the current module, which has no
    // sheet, does not stand in the way of reading a file.
    ASSERT_TRUE(reader->LoadFromFile((dir.path().toStdString() + "/sheet.xml").c_str()));
    DragBarStyle bar;
    ASSERT_TRUE(reader->GetDragBarStyle("Function", "DlgDrag", bar));
    EXPECT_EQ(bar.rightEdgeColor, (SkinColor{7, 8, 9}));
    // A plain TEST has no TearDown, so the shared reader is cleared by hand before the module is
    // freed.
    reader->Clear();
    FreeResourceModule(module);
}

}  // namespace skin_xml_test
