// Bodies we write must mean the same to an independent XML parser: each is recoded from GBK
// to UTF-8 and read by Python's xml.etree, whose element tree must be the one we built.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Platform/Win/CodePage.h"
#include "Signalling/Codec/AddSpecDecOutTourCmdXML.h"
#include "Signalling/Codec/CatalogConversions.h"
#include "Signalling/Codec/ChangePWRequestCmdXML.h"
#include "Signalling/Codec/CodecFacade.h"
#include "Signalling/Codec/CustomGroupResponseCmdXML.h"
#include "Signalling/Codec/DecoderOutChannResponseCmdXML.h"
#include "Signalling/Codec/DeviceDirInfoResponseCmdXML.h"
#include "Signalling/Codec/DeviceInfoSyncQueryCmdXML.h"
#include "Signalling/Codec/KeepAliveNotifyCmdXML.h"
#include "Signalling/Codec/PrivilegeResponseCmdXML.h"
#include "Signalling/Codec/RecordInfoQueryCmdXML.h"
#include "Signalling/Codec/RecordTriggerInfoNotifyCmdXML.h"
#include "Signalling/Codec/SceneOperateCmdXML.h"
#include "Signalling/Codec/UserIDInfoResponseCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"
#include "Signalling/Codec/tests/SampleRecords.h"

namespace {

// The sample record of the type through its facade entry.
template <typename Record>
std::string SampleBody(bool (*get)(const Record&, std::string&)) {
    std::string xml;
    // A non-fatal check, because gtest's fatal assertions cannot be used in a function that
    // returns a value. Record is deduced from the function pointer passed in.
    EXPECT_TRUE(get(samples::Filled<Record>(), xml));
    return xml;
}

// tag{attributes}[text](children), attributes in name order.
std::string Dump(const TiXmlElement* element) {
    // The map sorts the attributes by name, as sorted() does in the Python script. Without it, the
    // two dumps could differ in attribute order alone, which has no meaning in XML.
    std::map<std::string, std::string> attributes;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        attributes[a->Name()] = a->Value();
    }
    std::string dump = element->Value();
    dump += "{";
    for (const auto& [name, value] : attributes) dump += name + "=" + value + ";";
    dump += "}[";
    // GetText gives null when the element does not start with text. That becomes an empty string,
    // the counterpart of "e.text or ''" in the script.
    if (element->GetText() != nullptr) dump += element->GetText();
    dump += "](";
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        dump += Dump(child);
    }
    return dump + ")";
}

// The Python twin of Dump: both must produce the same format character for character, so change
// them together. For example, an element a with attribute n of 1 and text t gives a{n=1;}[t]().
// Writing UTF-8 bytes to the buffer keeps the output independent of the locale, and the newline
// after each file is what PythonDumps splits on.
const char kPythonDump[] = R"(
import sys, xml.etree.ElementTree as ET
def dump(e):
    s = e.tag + '{' + ''.join(k + '=' + v + ';' for k, v in sorted(e.attrib.items())) + '}['
    s += e.text or ''
    return s + '](' + ''.join(dump(c) for c in e) + ')'
for path in sys.argv[1:]:
    sys.stdout.buffer.write((dump(ET.parse(path).getroot()) + '\n').encode('utf-8'))
)";

std::vector<std::pair<std::string, std::string>> Bodies() {
    std::vector<std::pair<std::string, std::string>> bodies;
    {
        // This body has to stay first, because the test compares the first dump with a literal
        // keepalive tree.
        KeepAliveNotifyCmd cmd;
        CopyText(cmd.DeviceID, "34020000001320000001");
        bodies.push_back({"keepalive", WriteBody<KeepAliveNotifyCmdXML>(cmd)});
    }
    {
        DeviceDirInfoResponseCmd answer;
        answer.CmdType = kCmdCameraList;
        KvDOMAIN::Camera camera;
        CopyText(camera.DeviceID, "34020000001320000001");
        // All five characters that XML reserves, mixed with Chinese text, so escaping and recoding
        // are exercised in the same value.
        camera.Name = "北门 & <东侧> \"一号\" '枪机'";
        camera.Password = "p<w>&";
        camera.Latitude = 39.9;
        camera.Address = "路\t口";
        CatalogItem item;
        CameraToCatalogItem(camera, item);
        // A filled item next to a default one, so unset fields are written and parsed too.
        answer.DeviceList = {item, CatalogItem()};
        bodies.push_back({"catalog", WriteBody<DeviceDirInfoResponseCmdXML>(answer)});
        answer.DeviceList.clear();
        bodies.push_back({"empty catalog", WriteBody<DeviceDirInfoResponseCmdXML>(answer)});
    }
    {
        CustomGroupResponseCmd answer;
        CustomGroupInfo info;
        info.Groups.resize(1);
        CopyText(info.Groups[0].Name, "自定义组");
        info.GroupCameras.resize(2);
        answer.CustomGroupInfoList = {info, CustomGroupInfo()};
        bodies.push_back({"groups", WriteBody<CustomGroupResponseCmdXML>(answer)});
    }
    {
        PrivilegeResponseCmd answer;
        answer.PrivilegeList.resize(1);
        answer.PrivilegeList[0].PurviewType = 3;
        bodies.push_back({"privileges", WriteBody<PrivilegeResponseCmdXML>(answer)});
        bodies.push_back({"no privileges", WriteDefaultBody<PrivilegeResponseCmdXML>()});
    }
    {
        RecordInfoQueryCmd query;
        // The flags are separate members and have to be set along with the values; assigning a
        // value does not raise its flag.
        query.HasStartTime = query.HasType = query.HasFilePath = true;
        query.StartTime = "2015-01-01T00:00:00";
        query.FilePath = "录像/一.mp4";
        query.Type = {1, 2, 4};
        bodies.push_back({"record query", WriteBody<RecordInfoQueryCmdXML>(query)});
    }
    {
        RecordTriggerInfoNotifyCmd notice;
        notice.Info.SecondDeviceID = "B";
        bodies.push_back({"record trigger", WriteBody<RecordTriggerInfoNotifyCmdXML>(notice)});
    }
    {
        DecoderOutChannResponseCmd answer;
        answer.DeviceList.resize(1);
        answer.DeviceList[0].SupportResolutionList = {1, 2};
        answer.DeviceList[0].Name = "解码器一";
        bodies.push_back({"decoder outputs", WriteBody<DecoderOutChannResponseCmdXML>(answer)});
    }
    {
        AddSpecDecOutTourCmd request;
        KvDOMAIN::DecDisStrategy window;
        window.DecDisTourList.resize(2);
        request.SpecDecOutTour.DecOutTour.DecDisStrategyList = {window};
        bodies.push_back({"output tour", WriteBody<AddSpecDecOutTourCmdXML>(request)});
    }
    {
        SceneOperateCmd upload;
        upload.SceneList.resize(2);
        CopyText(upload.SceneList[1].RemarkName, "场景");
        bodies.push_back({"scenes", WriteBody<SceneOperateCmdXML>(upload)});
    }
    {
        DeviceInfoSyncQueryCmd query;
        query.DeviceList = {"A", ""};
        bodies.push_back({"sync query", WriteBody<DeviceInfoSyncQueryCmdXML>(query)});
    }
    {
        UserIDInfoResponseCmd answer;
        CopyText(answer.UserIDInfo.UserID, "U");
        bodies.push_back({"identity", WriteBody<UserIDInfoResponseCmdXML>(answer)});
    }
    {
        ChangePWRequestCmd request;
        // The five reserved characters come directly before a multi-byte character, so an escape
        // that ran into its bytes would change the text.
        request.Password = "&<>\"'密";
        bodies.push_back({"password", WriteBody<ChangePWRequestCmdXML>(request)});
    }
    // From here on the bodies come from filled sample records through the facade functions, not
    // from commands built by hand.
    bodies.push_back({"on/off", SampleBody(GetDeviceOnOffStatusNotifyCmdXML)});
    bodies.push_back({"alarm", SampleBody(GetClientTriggerInfoNotifyCmdXML)});
    bodies.push_back({"tour identifiers", SampleBody(GetSpecDecDisTourListOperationCmdXML)});
    bodies.push_back({"replace tours", SampleBody(GetReplaceSpecDecDisTourListCmdXML)});
    bodies.push_back({"strategy catalogue", SampleBody(GetDecoderStrategyResponseCmdXML)});
    bodies.push_back({"whole strategy", SampleBody(GetAddDecStrategyCmdXML)});
    bodies.push_back({"record files", SampleBody(GetRecordInfoResponseCmdXML)});
    bodies.push_back({"scene catalogue", SampleBody(GetSceneResponseCmdXML)});
    bodies.push_back({"PTZ", SampleBody(GetPTZControlCmdXML)});
    bodies.push_back({"free text", SampleBody(GetCommonMsgNotifyCmdXML)});
    bodies.push_back({"take-over", SampleBody(GetGrabDeviceNotifyCmdXML)});
    bodies.push_back({"service states", SampleBody(GetServiceImplStatusNotifyCmdXML)});
    bodies.push_back({"info query", SampleBody(GetInfoQueryCmdXML)});
    bodies.push_back({"timing", SampleBody(GetTimingNotifyCmdXML)});
    return bodies;
}

class WellFormednessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the six X
        // characters in place.
        char pattern[] = "/tmp/codec-xml-XXXXXX";
        // A failure here skips the test body, but gtest still calls TearDown, which then finds no
        // files and an empty folder name.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The files go first, since rmdir removes only an empty directory. Anything created there
        // without Write is not in the list and would keep the folder alive.
        for (const std::string& file : files_) std::remove(file.c_str());
        rmdir(folder_.c_str());
    }

    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = folder_ + "/" + name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before Python opens it.
        std::ofstream(path, std::ios::binary) << content;
        files_.push_back(path);
        return path;
    }

    // One Python run for every body (its start-up is the slow part): a dump of each, one
    // line each.
    std::vector<std::string> PythonDumps(const std::vector<std::string>& paths) {
        // The paths are joined with spaces and no quoting, so file names given to Write must
        // contain no spaces or shell characters. The script goes through Write as well and is
        // removed with the bodies.
        std::string command = "python3 " + Write("dump.py", kPythonDump);
        for (const std::string& path : paths) command += " " + path;
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        size_t read = 0;
        // Reads until the end of the stream, as the output can exceed one buffer. The null check
        // skips the loop if popen failed, which has already been reported as a non-fatal failure.
        while (pipe != nullptr && (read = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
            output.append(buffer, read);
        }
        // The exit status shows whether Python ran and accepted every file: a body that is not
        // well formed raises an exception in the script and gives a non-zero status. A pipe that
        // never opened counts as -1.
        EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << output;
        std::vector<std::string> lines;
        // Only text ended by a newline becomes a line, so "a\nb\n" gives two entries and no empty
        // third one. A line break inside an element's text would split its dump and upset the
        // count.
        size_t start = 0;
        for (size_t end = output.find('\n'); end != std::string::npos;
             start = end + 1, end = output.find('\n', start)) {
            lines.push_back(output.substr(start, end - start));
        }
        return lines;
    }

    std::string folder_;
    std::vector<std::string> files_;
};

TEST_F(WellFormednessTest, AnIndependentParserSeesTheTreeWeBuilt) {
    const auto bodies = Bodies();
    std::vector<std::string> paths;
    std::vector<std::string> expected;
    for (size_t i = 0; i < bodies.size(); ++i) {
        const std::string& body = bodies[i].second;
        std::string utf8;
        // Python gets the recoded copy, while TinyXML below parses the original GBK bytes.
        ASSERT_TRUE(kvwin::AnsiToUtf8(body, utf8)) << bodies[i].first;
        // Files are numbered because the body names contain spaces and, in "on/off", a slash. The
        // index also ties each file to its expected dump.
        paths.push_back(Write(std::to_string(i) + ".xml", utf8));
        TiXmlDocument document;
        // Legacy encoding makes TinyXML treat the text as plain bytes instead of UTF-8, which
        // suits GBK input.
        document.Parse(body.c_str(), nullptr, TIXML_ENCODING_LEGACY);
        ASSERT_FALSE(document.Error()) << bodies[i].first;
        std::string dump;
        // The dump is built from GBK bytes and recoded only now, so that both sides are compared
        // in UTF-8.
        ASSERT_TRUE(kvwin::AnsiToUtf8(Dump(document.RootElement()), dump));
        expected.push_back(dump);
    }
    const std::vector<std::string> dumps = PythonDumps(paths);
    // Must hold before the loop, which indexes both lists by the same position. The script handles
    // its arguments in order, so line i belongs to body i.
    ASSERT_EQ(dumps.size(), bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(dumps[i], expected[i]) << bodies[i].first;
    }
    // And the first is, literally, the tree of the keepalive's table.
    EXPECT_EQ(dumps[0],
              "Notify{}[](CmdType{}[Keepalive]()SN{}[0]()DeviceID{}[34020000001320000001]()"
              "Status{}[OK]())");
}

}  // namespace
