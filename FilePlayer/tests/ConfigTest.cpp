// The two configuration files: colours read or not, configData.xml written as UTF-8 that
// other XML readers take, older GBK values still read, settings told apart from items.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "FilePlayer/Config/ColourConfig.h"
#include "FilePlayer/Config/ConfigData.h"
#include "Platform/Ui/WinDef.h"
#include "Platform/Win/CodePage.h"
#include "Platform/Win/DebugOutput.h"

namespace spooletest {
namespace {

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
    static std::string Gbk(const std::string& utf8) {
        std::string gbk;
        EXPECT_TRUE(kvwin::Utf8ToAnsi(utf8, gbk)) << utf8;
        return gbk;
    }
    QTemporaryDir dir_;
};

TEST_F(ConfigFiles, ColoursAreReadOnlyUnderAMainConfig) {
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
    PlayList list{PlayItem{Gbk(u8"录像 & <1>.mp4"), Gbk(u8"/rec/录像 & <1>.mp4"), 1536.75f, 0, 0}};
    ASSERT_TRUE(SaveConfigData(Path("configData.xml"), settings, list));
    const std::string text = Read("configData.xml");
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n", 0), 0u)
        << text;
    EXPECT_NE(text.find(u8"    <PicDir PicDir=\"/home/用户/抓图\" />"), std::string::npos) << text;
    EXPECT_NE(text.find("FileSize=\"1536\""), std::string::npos);

    QProcess lint;
    lint.start("xmllint", {"--noout", QString::fromStdString(Path("configData.xml"))});
    ASSERT_TRUE(lint.waitForFinished(-1));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    QProcess python;
    python.start("python3",
                 {"-c",
                  "import sys, xml.etree.ElementTree as E\n"
                  "r = E.parse(sys.argv[1]).getroot()\n"
                  "print(r.find('PicDir').get('PicDir'))\n"
                  "print(r.find('WndTop').get('WndTop'))\n"
                  "v = r.find('vector')\n"
                  "print(v.get('FileName'), v.get('FilePath'), v.get('FileSize'))\n",
                  QString::fromStdString(Path("configData.xml"))});
    ASSERT_TRUE(python.waitForFinished(-1));
    EXPECT_EQ(python.readAllStandardOutput().toStdString(),
              u8"/home/用户/抓图\n0\n录像 & <1>.mp4 /rec/录像 & <1>.mp4 1536\n")
        << python.readAllStandardError().toStdString();

    ConfigSettings read;
    PlayList items;
    ASSERT_TRUE(LoadConfigData(Path("configData.xml"), read, items));
    EXPECT_EQ(read.picDir, settings.picDir);
    EXPECT_EQ(read.picFormat, "BMP");
    EXPECT_EQ(read.picSpan, 12);
    EXPECT_EQ(read.picMax, 7);
    EXPECT_TRUE(read.wndTopRead);
    EXPECT_EQ(read.wndTop, 0);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, list[0].name);
    EXPECT_EQ(items[0].path, list[0].path);
    EXPECT_EQ(FormatFileSize(items[0].size), "1.50 MB");
}

TEST_F(ConfigFiles, OlderFilesWithGbkValuesAreStillRead) {
    Write("configData.xml", "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\" ?>\n"
                            "<Configuration>\n    <PicDir PicDir=\"" + Gbk(u8"/pics/抓图") +
                                "\" />\n    <vector FileName=\"" + Gbk(u8"中文.mp4") +
                                "\" FilePath=\"" + Gbk(u8"/v/中文.mp4") +
                                "\" FileSize=\"10\" />\n</Configuration>\n");
    ConfigSettings read;
    PlayList items;
    ASSERT_TRUE(LoadConfigData(Path("configData.xml"), read, items));
    EXPECT_EQ(read.picDir, Gbk(u8"/pics/抓图"));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].path, Gbk(u8"/v/中文.mp4"));
}

TEST_F(ConfigFiles, SettingsElementsAreToldApartFromItems) {
    Write("configData.xml",
          "<Root><x FileName=\"a.mp4\" PicDir=\"/p\"/><y/><z PicPath=\"/q\"/>"
          "<vector FileName=\"b.mp4\" FilePath=\"/b.mp4\" FileSize=\"3\"/>"
          "<vector FileName=\"b.mp4\" FilePath=\"/b.mp4\" FileSize=\"3\"/><w WndTop=\"2\"/></Root>");
    ConfigSettings read;
    PlayList items;
    ASSERT_TRUE(LoadConfigData(Path("configData.xml"), read, items));
    EXPECT_EQ(read.picDir, "/p");
    EXPECT_EQ(read.wndTop, 2);
    ASSERT_EQ(items.size(), 3u);  // the empty element and the same file twice
    EXPECT_TRUE(items[0].name.empty());
    EXPECT_EQ(items[0].size, 0);
    EXPECT_EQ(items[1], items[2]);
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
    EXPECT_FALSE(LoadConfigData(Path("bad.xml"), read, items));
    EXPECT_TRUE(debug.Contains("Load  config Err."));
    EXPECT_EQ(read.picFormat, "JPEG");
    EXPECT_EQ(read.picSpan, 10);
}

}  // namespace
}  // namespace spooletest
