/*
 * Loads a skin, fills a FakeBusiness with records and settings, and turns list rows into mouse
 * clicks. A test calls UseSkin before it makes its windows and keeps the returned handle, to free
 * at the end or to pass to the next call. AddCamera and SetDownloadFolder change the double's maps
 * under its lock, and Recording builds records that name their camera by the same id. ClickCentre
 * and ClickRow then work the finished windows through their Qt widgets.
 */
#pragma once
// What the record manager's window tests share: the skins, the page's business double with
// a camera and a download folder, and the mouse as the operator uses it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Common/Technic/TimeText.h"
#include "Platform/Ui/ListCtrl.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/SkinXml.h"

namespace kelda_test {

constexpr const char* kCamera = "34020000001310000001";
constexpr const char* kOtherCamera = "34020000001310000002";

// Frees the previous skin before loading the next, so the caller must hold only the returned
// handle afterwards; 0 means there is none to free. The module is set before the style sheet is
// loaded because the load names only a resource id.
inline HMODULE UseSkin(const char* name, HMODULE previous) {
    if (previous != 0) FreeResourceModule(previous);
    const HMODULE skin = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
    SkinXml::GetInstance()->SetSkinModule(skin);
    SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId);
    return skin;
}

inline void AddCamera(FakeBusiness& business, const char* id, const char* name) {
    KvDOMAIN::Camera camera;
    std::snprintf(camera.DeviceID, sizeof camera.DeviceID, "%s", id);
    camera.Name = name;
    std::lock_guard<std::mutex> guard(business.Lock());
    business.Cameras[id] = camera;
}

inline void SetDownloadFolder(FakeBusiness& business, const std::string& folder) {
    KvDOMAIN::Cavel setting;
    std::snprintf(setting.PrimaryValue, sizeof setting.PrimaryValue, "%s", folder.c_str());
    std::lock_guard<std::mutex> guard(business.Lock());
    // Entry 6 is the one DownloadFolderSetting reads.
    business.Cavels[6] = setting;
}

// A recording of the camera on 2015-03-07 from hh:mm:ss for `minutes`, `sizeKb` large.
inline KvDOMAIN::RecordInfo Recording(const char* camera, int hour, int minute, int second,
                                      int minutes, int sizeKb) {
    KvDOMAIN::RecordInfo record;
    std::snprintf(record.DeviceID, sizeof record.DeviceID, "%s", camera);
    record.Name = "rec";
    record.SearchTarget = 1;
    record.StartTime = {2015, 3, 7, hour, minute, second, 0};
    // Going through UTC seconds carries minutes into the hour: 08:05:09 plus 55 minutes gives
    // 09:00:09.
    record.EndTime = UtcToHlvTime(HlvTimeToUtc(record.StartTime) + minutes * 60);
    record.Size = sizeKb;
    return record;
}

using kvtest::Click;
using kvtest::Mouse;
using kvtest::Type;

inline void ClickCentre(CWnd& wnd) { Click(wnd, wnd.GetQWidget()->rect().center()); }

inline void ClickRow(CListCtrl& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     Qt::MouseButton button = Qt::LeftButton) {
    // The click lands 20 pixels in from the row's left edge at half its height, so it does not
    // depend on the list's width.
    CRect r;
    list.GetItemRect(row, &r, LVIR_BOUNDS);
    Click(list, QPoint(r.left + 20, (r.top + r.bottom) / 2), button, modifiers);
}

}  // namespace kelda_test
