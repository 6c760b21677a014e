// The two configuration files: colours read or not, configData.xml written as UTF-8 that
// other XML readers take, older GBK values still read, settings told apart from items.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FilePlayer/Config/ColourConfig.h"
#include "FilePlayer/Config/ConfigData.h"
#include "Platform/Ui/WinDef.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/DebugOutput.h"
#include "Testing/Support/Program.h"

namespace spooletest {
namespace {

// Each test works in a temporary folder of its own, deleted with the fixture. Files are written
// and read in binary, so the comparisons see the exact bytes, whatever their encoding.
class ConfigFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string Path(const char* name) { return dir_.path().toStdString() + "/" + name; }
    void Write(const char* name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    std::string Read(const char* name) {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The settings and list items hold their text in the ANSI code page, here GBK, while the test
    // sources are UTF-8; expected values go through this first.
    static std::string Gbk(const std::string& utf8) {
        std::string gbk;
        EXPECT_TRUE(kvwin::Utf8ToAnsi(utf8, gbk)) << utf8;
        return gbk;
    }
    QTemporaryDir dir_;
};

TEST_F(ConfigFiles, ColoursAreReadOnlyUnderAMainConfig) {
    // A list colour is present, but without a MainConfig the read fails and the list colour stays
    // at 0.
    Write("config.xml",
          "<c><ListConfig><R>1</R><G>2</G><B>3</B></ListConfig></c>");
    ColourConfig colours;
    EXPECT_FALSE(ReadColourConfig(Path("config.xml"), colours));
    EXPECT_EQ(colours.list.r, 0);
    Write("config.xml",
          "<c><VideoToolConfig><B>300</B><R/></VideoToolConfig><MainConfig><R>13</R><G>30</G>"
          "<B>46</B></MainConfig></c>");
    ASSERT_TRUE(ReadColourConfig(Path("config.xml"), colours));
    EXPECT_EQ(ToColorRef(colours.main), RGB(13, 30, 46));
    // The number is kept as it was read and is cut to a byte only when the colour is made: 300 -
    // 256 = 44. The empty R and the absent G count as 0.
    EXPECT_EQ(colours.videoTool.b, 300);
    EXPECT_EQ(ToColorRef(colours.videoTool), RGB(0, 0, 44));
    kvwin::DebugOutputCapture debug;
    EXPECT_FALSE(ReadColourConfig(Path("none.xml"), colours));
    EXPECT_TRUE(debug.Contains("Load  config Err."));
}

TEST_F(ConfigFiles, AChineseFolderRoundTripsAsUtf8ThatOtherReadersTake) {
    ConfigSettings settings;
    settings.picDir = Gbk(u8"/home/用户/抓图");
    settings.picFormat = "BMP";
    settings.picSpan = 12;
    settings.picMax = 7;
    settings.wndTop = 0;
    // The name and path hold an ampersand and angle brackets, which must be escaped inside an
    // attribute. The size has a fraction, of which the file keeps only the whole part, 1536.
    PlayList list{PlayItem{Gbk(u8"录像 & <1>.mp4"), Gbk(u8"/rec/录像 & <1>.mp4"), 1536.75f, 0, 0}};
    ASSERT_TRUE(SaveConfigData(Path("configData.xml"), settings, list));
    const std::string text = Read("configData.xml");
    // The XML declaration has to be the very first thing in the file, so it is looked for at
    // position 0 only.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n", 0), 0u)
        << text;
    EXPECT_NE(text.find(u8"    <PicDir PicDir=\"/home/用户/抓图\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("FileSize=\"1536\""), std::string::npos);

    // Two readers that share no code with the player judge the file: xmllint checks that it is
    // well formed, and Python's ElementTree that the values come out as plain UTF-8 with the
    // escapes undone.
    std::string lint;
    const int lintExit = kvtest::RunProgram({"xmllint", "--noout", Path("configData.xml")}, &lint);
    ASSERT_NE(lintExit, -1) << lint;
    EXPECT_EQ(lintExit, 0) << lint;

    std::string python;
    ASSERT_NE(kvtest::RunProgram({"python3", "-c",
                                  "import sys, xml.etree.ElementTree as E\n"
                                  "r = E.parse(sys.argv[1]).getroot()\n"
                                  "print(r.find('PicDir').get('PicDir'))\n"
                                  "print(r.find('WndTop').get('WndTop'))\n"
                                  "v = r.find('vector')\n"
                                  "print(v.get('FileName'), v.get('FilePath'), v.get('FileSize'))\n",
                                  Path("configData.xml")},
                                 &python),
              -1)
        << python;
    EXPECT_EQ(python, u8"/home/用户/抓图\n0\n录像 & <1>.mp4 /rec/录像 & <1>.mp4 1536\n");

    ConfigSettings read;
    PlayList items;
    ASSERT_EQ(LoadConfigData(Path("configData.xml"), read, items), ConfigLoad::kLoaded);
    // Back in memory the text is GBK again, equal to what was saved and not to the UTF-8 in the
    // file.
    EXPECT_EQ(read.picDir, settings.picDir);
    EXPECT_EQ(read.picFormat, "BMP");
    EXPECT_EQ(read.picSpan, 12);
    EXPECT_EQ(read.picMax, 7);
    // Since 0 is a real value of WndTop, a separate flag tells that the file held one.
    EXPECT_TRUE(read.wndTopRead);
    EXPECT_EQ(read.wndTop, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, list[0].name);
    EXPECT_EQ(items[0].path, list[0].path);
    // Sizes are counted in kilobytes: 1536 / 1024 = 1.50 MB.
    EXPECT_EQ(FormatFileSize(items[0].size), "1.50 MB");
}

TEST_F(ConfigFiles, OlderFilesWithGbkValuesAreStillRead) {
    // The declaration says UTF-8, but the values are GBK bytes. They must come through unchanged
    // instead of making the file count as damaged.
    Write("configData.xml", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
                            "<Configuration>\n    <PicDir PicDir=\"" + Gbk(u8"/pics/抓图") +
                                "\" />\n    <vector FileName=\"" + Gbk(u8"中文.mp4") +
                                "\" FilePath=\"" + Gbk(u8"/v/中文.mp4") +
                                "\" FileSize=\"10\" />\n</Configuration>\n");
    ConfigSettings read;
    PlayList items;
    ASSERT_EQ(LoadConfigData(Path("configData.xml"), read, items), ConfigLoad::kLoaded);
    EXPECT_EQ(read.picDir, Gbk(u8"/pics/抓图"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, Gbk(u8"/v/中文.mp4"));
}

TEST_F(ConfigFiles, SettingsElementsAreToldApartFromItems) {
    // Settings are found by attribute, whatever the tag: x gives PicDir and w gives WndTop.
    // Neither x, though it has a FileName, nor z with its PicPath becomes a list item.
    Write("configData.xml",
          "<Root><x FileName=\"a.mp4\" PicDir=\"/p\"/><y/><z PicPath=\"/q\"/>"
          "<vector FileName=\"b.mp4\" FilePath=\"/b.mp4\" FileSize=\"3\"/>"
          "<vector FileName=\"b.mp4\" FilePath=\"/b.mp4\" FileSize=\"3\"/><w WndTop=\"2\"/></Root>");
    ConfigSettings read;
    PlayList items;
    ASSERT_EQ(LoadConfigData(Path("configData.xml"), read, items), ConfigLoad::kLoaded);
    EXPECT_EQ(read.picDir, "/p");
    EXPECT_EQ(read.wndTop, 2);
    ASSERT_EQ(items.size(), 2u);  // the same file twice; an element without attributes is none
    EXPECT_EQ(items[0].path, "/b.mp4");
    EXPECT_EQ(items[0], items[1]);
}

TEST_F(ConfigFiles, AFileThatCannotBeWrittenLeavesTheOldOne) {
    Write("configData.xml", "<old/>");
    ConfigSettings settings;
    EXPECT_FALSE(SaveConfigData(Path("nofolder/configData.xml"), settings, {}));
    EXPECT_EQ(Read("configData.xml"), "<old/>");
    kvwin::DebugOutputCapture debug;
    ConfigSettings read;
    PlayList items;
    Write("bad.xml", "<a><b></a>");
    EXPECT_EQ(LoadConfigData(Path("bad.xml"), read, items), ConfigLoad::kDamaged);
    EXPECT_TRUE(debug.Contains("Load  config Err."));
    // Nothing was read before the mismatched tag, so the settings keep their defaults, JPEG and
    // 10.
    EXPECT_EQ(read.picFormat, "JPEG");
    EXPECT_EQ(read.picSpan, 10);
}

// A file as the player writes it, with two settings and three items.
std::string SavedFile(const std::string& path) {
    ConfigSettings settings;
    settings.picDir = "/pics";
    // Differs from the default of 10, so a test can tell a value read from the file from one never
    // read.
    settings.picSpan = 20;
    PlayList list;
    for (const char* name : {"first.mp4", "second.mp4", "third.mp4"})
        list.push_back(PlayItem{name, std::string("/videos/") + name, 100, 0, 0});
    EXPECT_TRUE(SaveConfigData(path, settings, list));
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ConfigFiles, ADamagedFileGivesEveryWholeElementBeforeTheDamage) {
    const std::string whole = SavedFile(Path("whole.xml"));
    // One case below cuts at 400 bytes, which must fall short of the whole text for it to be a
    // cut.
    ASSERT_GT(whole.size(), 400u);
    const size_t third = whole.find("<vector FileName=\"third.mp4\"");
    ASSERT_NE(third, std::string::npos);
    struct Case {
        const char* what;
        std::string text;
        size_t items;
        long picSpan;
    };
    // The loader reports damage in each case, yet keeps what it read before that point. Thirty
    // bytes into the third item the name is complete but the path is not, so two items remain.
    // With only the root's closing tag gone, all three do. After a stray closing tag the third
    // item is not read, though it is whole. Where no element came first, the list is empty and the
    // interval stays 10.
    const Case cases[] = {
        {"cut inside the third item", whole.substr(0, third + 30), 2, 20},
        {"cut after the third item", whole.substr(0, whole.find("</Configuration>")), 3, 20},
        {"cut at 400 bytes", whole.substr(0, 400), 2, 20},
        {"random bytes", std::string("\x8f\x01<\xff\xfe>\x13\x7f&\"", 11), 0, 10},
        {"a bare declaration", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n", 0,
         10},
        {"an empty file", "", 0, 10},
        {"a wrong closing tag", whole.substr(0, third) + "</vector>" + whole.substr(third), 2, 20},
    };
    for (const Case& c : cases) {
        Write("configData.xml", c.text);
        ConfigSettings read;
        PlayList items;
        kvwin::DebugOutputCapture debug;
        EXPECT_EQ(LoadConfigData(Path("configData.xml"), read, items), ConfigLoad::kDamaged)
            << c.what;
        EXPECT_TRUE(debug.Contains("Load  config Err.")) << c.what;
        EXPECT_EQ(items.size(), c.items) << c.what;
        for (const PlayItem& item : items) EXPECT_EQ(item.path, "/videos/" + item.name) << c.what;
        EXPECT_EQ(read.picSpan, c.picSpan) << c.what;
    }
}

TEST_F(ConfigFiles, OnlyTheRootsOwnChildrenAreRead) {
    // Twenty thousand nested elements inside one child, and a settings element after them.
    std::string deep;
    // A reader that calls itself for each level could run out of stack at this depth.
    for (int i = 0; i < 20000; ++i) deep += "<vector FileName=\"deep.mp4\" FilePath=\"/deep\">";
    for (int i = 0; i < 20000; ++i) deep += "</vector>";
    // The nested elements, the one inside the comment and the one inside PicMax must all be passed
    // over, while PicMax and the last item, behind the deep part, are still found. Text inside an
    // item does not spoil it.
    Write("configData.xml", "<Configuration><outer>" + deep +
                                "</outer><!-- <vector FilePath=\"/c\"/> --><PicMax PicMax=\"7\">"
                                "<vector FilePath=\"/inner\"/></PicMax>"
                                "<vector FileName=\"a.mp4\" FilePath=\"/a.mp4\" FileSize=\"1\">"
                                "text</vector></Configuration>");
    ConfigSettings read;
    PlayList items;
    ASSERT_EQ(LoadConfigData(Path("configData.xml"), read, items), ConfigLoad::kLoaded);
    EXPECT_EQ(read.picMax, 7);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, "/a.mp4");
}

TEST_F(ConfigFiles, StoredBurstValuesAreHeldInsideTheRangesOfTheirPage) {
    struct Case {
        const char* stored;
        long picSpan;
        long picMax;
    };
    // Numbers too big for a long end at the nearer limit instead of wrapping round, and text that
    // is no number gives the minimum. The two settings have different upper limits, so 3601
    // becomes 3600 for the interval but stays 3601 for the count.
    for (const Case& c : {Case{"99999999999999999999", kPicSpanMax, kPicMaxMax},
                          Case{"-99999999999999999999", kPicSpanMin, kPicMaxMin},
                          Case{"-5", kPicSpanMin, kPicMaxMin}, Case{"0", kPicSpanMin, kPicMaxMin},
                          Case{"abc", kPicSpanMin, kPicMaxMin}, Case{"1", 1, 1},
                          Case{"3600", 3600, 3600}, Case{"3601", 3600, 3601},
                          Case{"9999", 3600, 9999}, Case{"10000", 3600, 9999}}) {
        Write("configData.xml", std::string("<C><PicSpan PicSpan=\"") + c.stored +
                                    "\"/><PicMax PicMax=\"" + c.stored + "\"/></C>");
        ConfigSettings read;
        PlayList items;
        ASSERT_EQ(LoadConfigData(Path("configData.xml"), read, items), ConfigLoad::kLoaded);
        EXPECT_EQ(read.picSpan, c.picSpan) << c.stored;
        EXPECT_EQ(read.picMax, c.picMax) << c.stored;
    }
}

TEST_F(ConfigFiles, AFolderOrAPipeInPlaceOfAFileIsUnreadable) {
    ASSERT_TRUE(std::filesystem::create_directory(Path("configData.xml")));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a
    // loader that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo(Path("config.xml").c_str(), 0600), 0);
    ConfigSettings read;
    PlayList items;
    EXPECT_EQ(LoadConfigData(Path("configData.xml"), read, items), ConfigLoad::kUnreadable);
    EXPECT_EQ(LoadConfigData(Path("config.xml"), read, items), ConfigLoad::kUnreadable);
    EXPECT_EQ(LoadConfigData(Path("none.xml"), read, items), ConfigLoad::kMissing);
    ColourConfig colours;
    // Starts at a value that none of the calls below should give, so a result left unset would
    // show.
    ConfigLoad how = ConfigLoad::kLoaded;
    EXPECT_FALSE(ReadColourConfig(Path("configData.xml"), colours, &how));
    EXPECT_EQ(how, ConfigLoad::kUnreadable);
    EXPECT_FALSE(ReadColourConfig(Path("config.xml"), colours, &how));
    EXPECT_EQ(how, ConfigLoad::kUnreadable);
    EXPECT_FALSE(ReadColourConfig(Path("none.xml"), colours, &how));
    EXPECT_EQ(how, ConfigLoad::kMissing);
}

TEST_F(ConfigFiles, ADamagedFileIsKeptAsideUnderItsTimeNeverOverAnother) {
    Write("configData.xml", "<Configuration><vector");
    struct tm when {};
    // The tm fields count years from 1900 and months from 0, so 2 is March. A tm_isdst of -1 lets
    // mktime work out daylight saving itself, so the local time in the file name matches these
    // fields.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    when.tm_isdst = -1;
    const time_t at = std::mktime(&when);
    const std::string aside = KeepDamagedAside(Path("configData.xml"), at);
    EXPECT_EQ(aside, Path("configData.xml.damaged-20240305140709"));
    EXPECT_EQ(Read("configData.xml.damaged-20240305140709"), "<Configuration><vector");
    // The file is moved, not copied, which leaves its name free for a new one.
    EXPECT_FALSE(std::filesystem::exists(Path("configData.xml")));
    Write("configData.xml", "<again");
    // A second damaged file in the same second gets -1 added to its name, and the first one kept
    // aside is left as it was.
    EXPECT_EQ(KeepDamagedAside(Path("configData.xml"), at),
              Path("configData.xml.damaged-20240305140709-1"));
    EXPECT_EQ(Read("configData.xml.damaged-20240305140709"), "<Configuration><vector");
}

}  // namespace
}  // namespace spooletest
