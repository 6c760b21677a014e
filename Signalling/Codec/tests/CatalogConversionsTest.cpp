/*
 * Checks how cameras and departments survive the trip into a catalog item and back. A filled
 * record is converted to an item, and two of the tests also write that item as an XML answer, read
 * it again and convert the item found there. The middle test skips the XML, so together they show
 * whether a value is lost in the conversion or in the body. Expected results start as a copy of
 * what was sent, with the known losses set by hand.
 */
#include "Signalling/Codec/CatalogConversions.h"

#include <gtest/gtest.h>

#include <string>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/DeviceDirInfoResponseCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

KvDOMAIN::Camera FilledCamera() {
    KvDOMAIN::Camera camera;
    // Twenty characters is the longest identifier the id fields hold.
    CopyText(camera.DeviceID, "34020000001320000001");
    camera.Name = "北门";
    camera.CameraType = 2;
    camera.Extra1 = 11;
    camera.Extra2 = 12;
    camera.Model = "M";
    camera.CameraSerialNumber = "SN";
    camera.Manufacturer = "Mf";
    camera.Owner = "O";
    camera.Block = "B";
    camera.Address = "A";
    camera.Longitude = 116.5;
    camera.Latitude = 39.9;
    // Differs from ParentID below on purpose: the tests can then tell which of the two comes back
    // as the group.
    CopyText(camera.ParentGroupID, "G1");
    CopyText(camera.ExtraID, "X1");
    camera.Extra3 = 13;
    camera.CameraDescription = "desc";
    camera.Parental = true;
    CopyText(camera.ParentID, "34020000002160000001");
    camera.CivilCode = "3402";
    camera.RegisterWay = 1;
    camera.IPAddress = "10.1.1.1";
    camera.Port = 8000;
    camera.Password = "secret";
    camera.Secrecy = 1;
    camera.CertNum = "C";
    camera.Certifiable = 1;
    camera.EndTime = "2030-01-01";
    camera.Status = 1;
    camera.ErrorCode = 0;
    camera.SafetyWay = 2;
    camera.ExtraText = "t";
    camera.Extra4 = 14;
    camera.Extra5 = 15;
    camera.NeedEmergency = true;
    camera.EmergencyState = 1;
    camera.Extra6 = 16;
    camera.BeofflineHide = true;
    camera.Extra7 = 17;
    return camera;
}

TEST(CatalogConversionsTest, ACameraSentAndReceivedComesBackThroughTheCatalog) {
    const KvDOMAIN::Camera sent = FilledCamera();
    DeviceDirInfoResponseCmd answer;
    answer.CmdType = kCmdCameraList;
    CatalogItem item;
    CameraToCatalogItem(sent, item);
    EXPECT_TRUE(item.IsCamera);
    EXPECT_STREQ(item.ParentGroupID, "G1");
    // The camera had 13 here, so this value is already gone before any XML is written.
    EXPECT_EQ(item.Extra3, 0);
    answer.DeviceList = {item};
    const DeviceDirInfoResponseCmd read =
        ReadOrFail<DeviceDirInfoResponseCmdXML>(WriteBody<DeviceDirInfoResponseCmdXML>(answer));

    KvDOMAIN::Camera got;
    CatalogItemToCamera(read.DeviceList.at(0), got);
    // What the catalog cannot carry comes back as the item's or the camera's default.
    KvDOMAIN::Camera expected = sent;
    // The item still held "G1", yet the camera read back gets its ParentID, 34020000002160000001,
    // as its group.
    CopyText(expected.ParentGroupID, sent.ParentID);
    expected.Extra3 = 0;
    expected.Secrecy = 0;
    expected.EndTime = "";
    expected.ExtraText = "";
    expected.Extra4 = expected.Extra5 = expected.Extra6 = expected.Extra7 = 0;
    expected.Extra1 = expected.Extra2 = 0;
    expected.CameraSerialNumber = "";  // read, but never written
    expected.ExtraID[0] = '\0';
    // A failed whole-record comparison says nothing about the field at fault, so the checks after
    // it name some of the likeliest ones.
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(got.Name, sent.Name);
    EXPECT_EQ(got.CameraType, 2);
    EXPECT_EQ(got.Model, "M");
    EXPECT_EQ(got.Manufacturer, "Mf");
    EXPECT_EQ(got.Address, "A");
    EXPECT_DOUBLE_EQ(got.Longitude, 116.5);
    EXPECT_DOUBLE_EQ(got.Latitude, 39.9);
    EXPECT_EQ(got.Password, "secret");
}

// Without the XML step the serial number, Secrecy, EndTime and the first extras survive, which
// places their loss in the body. ParentGroupID, Extra3 and ExtraText change here too, so the
// conversions themselves account for those.
TEST(CatalogConversionsTest, FieldsWithoutElementsTravelInsideTheClient) {
    CatalogItem item;
    CameraToCatalogItem(FilledCamera(), item);
    KvDOMAIN::Camera back;
    CatalogItemToCamera(item, back);
    EXPECT_EQ(back.Extra1, 11);
    EXPECT_EQ(back.Extra2, 12);
    EXPECT_STREQ(back.ExtraID, "X1");
    EXPECT_EQ(back.CameraSerialNumber, "SN");
    EXPECT_EQ(back.Secrecy, 1);
    EXPECT_EQ(back.EndTime, "2030-01-01");
    EXPECT_STREQ(back.ParentGroupID, "34020000002160000001");
    EXPECT_EQ(back.Extra3, 0);
    EXPECT_EQ(back.ExtraText, "");
}

TEST(CatalogConversionsTest, ADepartmentTravelsWithoutInfoAndExtras) {
    KvDOMAIN::Department department;
    CopyText(department.DeviceID, "34020000002160000001");
    department.Name = "一科";
    CopyText(department.ParentID, "34020000002160000000");
    department.Extra1 = "e1";
    department.Extra2 = "e2";
    department.Extra3 = "e3";
    department.Description = "d";
    CatalogItem item;
    DepartmentToCatalogItem(department, item);
    EXPECT_FALSE(item.IsCamera);
    EXPECT_EQ(item.CameraDescription, "d");

    DeviceDirInfoResponseCmd answer;
    answer.CmdType = kCmdDepartmentList;
    answer.DeviceList = {item};
    const std::string body = WriteBody<DeviceDirInfoResponseCmdXML>(answer);
    EXPECT_EQ(body.find("<Info>"), std::string::npos);
    // The search covers the whole body, so "e1" must not occur in any other value set above.
    EXPECT_EQ(body.find("e1"), std::string::npos);
    KvDOMAIN::Department back;
    CatalogItemToDepartment(ReadOrFail<DeviceDirInfoResponseCmdXML>(body).DeviceList.at(0), back);
    KvDOMAIN::Department expected = department;
    // The description is not reset: it travels in the item's CameraDescription and must come back
    // as "d".
    expected.Extra1 = expected.Extra2 = expected.Extra3 = "";
    EXPECT_TRUE(back == expected);
}

}  // namespace
