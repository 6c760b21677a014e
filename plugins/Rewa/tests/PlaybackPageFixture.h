#pragma once
// The playback page as the host makes it, against the business double, on the offscreen
// platform (or X11 for the pictures), with the skin loaded as the module's start-up loads it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/KitSkinModule.h"
#include "UiKit/SkinXml.h"
#include "plugins/Rewa/DlgPlayback.h"
#include "plugins/Rewa/Grid/DlgPlaybackView.h"
#include "plugins/Rewa/RewaGlobals.h"
#include "plugins/Rewa/Window/PlayBackVideoWnd.h"
#include "plugins/Rewa/Window/PlaybackChildWnd.h"
#include "plugins/Rewa/Window/PlaybackWndTitle.h"
#include "plugins/Rewa/Bars/DlgPlaybackFloatBar.h"

namespace rewatest {

constexpr const char* kCameraId = "34020000001320000001";

// The business double whose play requests can take time and whose searches can be answered
// before their start has returned, as the platform does.
class PlaybackBusiness : public FakeBusiness {
public:
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                       std::list<HLV_DATA_TYPE::RECORD_INFO>& records, void* dataCallback,
                       void* user) override {
        if (duringPlay) duringPlay();
        return FakeBusiness::StartPlayback(record, position, hwnd, records, dataCallback, user);
    }
    long StartPlayback(HLV_DATA_TYPE::RECORD_INFO* record, int position, long hwnd,
                       void* dataCallback, void* user) override {
        if (duringPlay) duringPlay();
        return FakeBusiness::StartPlayback(record, position, hwnd, dataCallback, user);
    }
    long RecordFileQuery(int slot, HLV_DATA_TYPE::RECORD_FILECOND* condition) override {
        const long result = FakeBusiness::RecordFileQuery(slot, condition);
        if (duringQuery) duringQuery(result);
        return result;
    }
    std::function<void()> duringPlay;  // GUI thread
    // Called with the query id before the search's start returns, as a quick platform answers.
    std::function<void(long)> duringQuery;
};

class PlaybackPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseSkin("Nocta");
        KvDOMAIN::Camera gate;
        std::snprintf(gate.DeviceID, sizeof gate.DeviceID, "%s", kCameraId);
        gate.Name = "大门";
        business_.Cameras[kCameraId] = gate;
        g_nPlaybackTabMode = 1;
    }
    void TearDown() override {
        ClosePage();
        SkinXml::GetInstance()->Clear();
        SetKitSkinModule(0);
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = 0;
    }
    void UseSkin(const char* name) {
        if (skin_ != 0) FreeResourceModule(skin_);
        skin_ = LoadSkinLibrary(std::string(KV_BIN_DIR) + "/skin", name);
        ASSERT_NE(skin_, 0) << name;
        SkinXml::GetInstance()->SetSkinModule(skin_);
        SetKitSkinModule(skin_);  // the kit's own windows, as the client's start-up sets it
        ASSERT_TRUE(SkinXml::GetInstance()->LoadFromResource(SkinXml::kStyleSheetId));
    }
    void MakePage(int width = 1200, int height = 800) {
        ASSERT_TRUE(host_.CreatePopup(CRect(0, 0, width, height)));
        host_.ShowWindow(SW_SHOW);
        page_ = std::make_unique<CDlgPlayback>();
        page_->SetBusiness(&business_);
        page_->SetSkinModule(skin_);
        ASSERT_TRUE(page_->Create(&host_));
        page_->MoveWindow(0, 0, width, height);
        page_->ShowWindow(SW_SHOW);
    }
    void ClosePage() {
        if (page_ != nullptr) page_->DestroyWindow();
        page_.reset();
        host_.DestroyWindow();
    }
    CDlgPlaybackView& Grid() { return *page_->View(); }
    CPlayBackVideoWnd& Window(int n) { return *Grid().GetWindow(n); }

    static KvDOMAIN::RecordInfo Record(int startHour, int startMinute, int endHour, int endMinute) {
        KvDOMAIN::RecordInfo r;
        std::snprintf(r.DeviceID, sizeof r.DeviceID, "%s", kCameraId);
        r.StartTime = HLV_DATA_TYPE::HLV_TIME{2024, 3, 5, startHour, startMinute, 0, 0};
        r.EndTime = HLV_DATA_TYPE::HLV_TIME{2024, 3, 5, endHour, endMinute, 0, 0};
        return r;
    }
    // Window n plays 2024-03-05 8:00 to 8:30 with the handle, and shows its first picture.
    void PlayActive(int n, long handle) {
        business_.SetResult("StartPlayback", handle);
        Window(n).SetRecordInfo({Record(8, 0, 8, 30)});
        Grid().PlayWindow(n, 1709625600L, 1709627400L);
        ASSERT_TRUE(Window(n).IsPlaying());
        DeliverStatus(handle, 0, [&] { return Window(n).IsActive(); });
    }
    // The status on its way from the business layer's callback, until done holds: the events
    // of the GUI thread run as they come.
    template <typename Done>
    void DeliverStatus(long handle, int status, Done done) {
        business_.FirePlaybackStatus(handle, status);
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    static void Mouse(CWnd& wnd, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        kvtest::Mouse(wnd, type, at, button, button);
    }
    static void Click(CWnd& wnd, QPoint at = QPoint(5, 5)) { kvtest::Click(wnd, at); }
    static void DoubleClick(CWnd& wnd, QPoint at = QPoint(20, 30)) { kvtest::DoubleClick(wnd, at); }
    std::vector<std::string> LogTexts() {
        std::lock_guard<std::mutex> guard(business_.Lock());
        std::vector<std::string> texts;
        for (const CLocalLogInfo& row : business_.LocalLogs) {
            EXPECT_EQ(row.nType, 1);
            EXPECT_EQ(row.nLogType, 4);
            texts.push_back(row.szDesc + "|" + row.szNote);
        }
        return texts;
    }
    CRect InParent(CWnd& child) {
        CRect r;
        child.GetWindowRect(&r);
        child.GetParent()->ScreenToClient(&r);
        return r;
    }

    PlaybackBusiness business_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgPlayback> page_;
};

}  // namespace rewatest
