/*
 * Prepares a playback page for query tests. Rows for departments and cameras go into the business
 * double before the page exists, because the tree is built from those caches when the page opens.
 * OpenPage then makes the page, gives both queries the same fixed time and runs the event loop
 * until the tree reports that it is built, so the helpers that reach into the panel, the tree and
 * the sliders come after it. The time zone and the time axis are shared by the whole process, so
 * both are set up before each test and put back after it.
 */
#pragma once
// The playback page with two departments and four cameras in the double's caches, its device
// tree built, the wall clock pinned to 2013-05-07 15:20:10 in Asia/Shanghai.
#include "plugins/Rewa/tests/PlaybackPageFixture.h"

#include <cstdlib>
#include <ctime>

#include "UiKit/DlgCommonInfoTip.h"
#include "UiKit/DlgOperateTip.h"
#include "plugins/Rewa/Axis/TimeAxisManager.h"
#include "plugins/Rewa/Labels/DlgRecordInfo.h"
#include "plugins/Rewa/Panel/DlgPlaybackGroup.h"
#include "plugins/Rewa/Query/DlgRecordGeneralQuery.h"
#include "plugins/Rewa/Query/DlgRecordLabelQuery.h"

namespace rewatest {

constexpr const char* kEast = "34020000001310000001";
constexpr const char* kSide = "34020000001310000002";
constexpr const char* kHidden = "34020000001310000003";

// An empty parent makes a top level. snprintf cuts an id that is too long for its field and still
// terminates it.
inline KvDOMAIN::Department Department(const char* id, const char* name, const char* parent) {
    KvDOMAIN::Department d;
    std::snprintf(d.DeviceID, sizeof d.DeviceID, "%s", id);
    d.Name = name;
    std::snprintf(d.ParentID, sizeof d.ParentID, "%s", parent);
    return d;
}

// With hideOffline the camera is left out of the tree and its counts while its status is 0.
inline KvDOMAIN::Camera Camera(const char* id, const char* name, const char* department, int status,
                        bool hideOffline = false) {
    KvDOMAIN::Camera c;
    std::snprintf(c.DeviceID, sizeof c.DeviceID, "%s", id);
    c.Name = name;
    std::snprintf(c.ParentGroupID, sizeof c.ParentGroupID, "%s", department);
    c.Status = status;
    c.BeofflineHide = hideOffline;
    return c;
}

// 2013-05-07 15:20:10 in Asia/Shanghai.
constexpr time_t kNow = 1367911210;

class QueryPageTest : public PlaybackPageTest {
protected:
    void SetUp() override {
        setenv("TZ", "Asia/Shanghai", 1);
        // The C library need not look at TZ again by itself; without tzset the day limits could
        // fall on another zone's midnight.
        tzset();
        PlaybackPageTest::SetUp();
        TimeAxisManager::GetInstance()->Reset();
        business_.Departments["d1"] = Department("d1", "A区", "");
        business_.Departments["d2"] = Department("d2", "B区", "");
        business_.Departments["d3"] = Department("d3", "A区仓库", "d1");
        business_.Cameras[kCameraId] = Camera(kCameraId, "大门", "d1", 1);
        business_.Cameras[kEast] = Camera(kEast, "东门", "d1", 0);
        business_.Cameras[kSide] = Camera(kSide, "侧门", "d2", 1);
        business_.Cameras[kHidden] = Camera(kHidden, "库房", "d3", 0, true);
    }
    void TearDown() override {
        PlaybackPageTest::TearDown();
        TimeAxisManager::GetInstance()->Reset();
        unsetenv("TZ");
        tzset();
    }
    void OpenPage() {
        MakePage(1300, 800);
        // The casts give the list one element type; two different pointer types would not deduce.
        for (CDlgQueryBase* query : {static_cast<CDlgQueryBase*>(page_->GeneralQuery()),
                                     static_cast<CDlgQueryBase*>(page_->LabelQuery())}) {
            query->SetNow([] { return kNow; });
            query->StartDay().SetTime(kNow);
            query->OnStartDateChanged();
        }
        page_->OpenWnd();
        CDevicePanelTree& contents = *Panel().Contents();
        bool built = false;
        // Set after OpenWnd, so it relies on the build ending in a later turn of the event loop.
        contents.onBuilt = [&] { built = true; };
        while (!built) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The hook refers to a local of this call and must not outlive it.
        contents.onBuilt = nullptr;
    }
    CDlgPlaybackGroup& Panel() { return *page_->DevicePanel(); }
    CDlgRecordGeneralQuery& Query() { return *page_->GeneralQuery(); }
    CDlgRecordLabelQuery& LabelQuery() { return *page_->LabelQuery(); }
    CCustomTreeCtrl& Tree() { return Panel().Tree(); }
    std::vector<std::string> RootTexts() {
        std::vector<std::string> texts;
        for (HTREEITEM i = Tree().GetRootItem(); i != 0; i = Tree().GetNextSiblingItem(i))
            texts.push_back(Tree().GetItemText(i));
        return texts;
    }
    // As the operator ticks a camera: a click on its check box, which the tree shows.
    void Tick(const char* id) {
        const HTREEITEM item = Panel().Contents()->ItemOf(id);
        ASSERT_NE(item, 0) << id;
        // A click toggles the box, so a ticked camera would lose its tick.
        if (Tree().GetCheck(item)) return;
        Tree().EnsureVisible(item);
        const CRect box = Tree().CheckBoxRect(item);
        ASSERT_FALSE(box.IsRectEmpty()) << id;
        Click(Tree(), QPoint(static_cast<int>(box.left + box.right) / 2,
                             static_cast<int>(box.top + box.bottom) / 2));
        ASSERT_TRUE(Tree().GetCheck(item)) << id;
    }
    std::string InfoText() { return Query().InfoTip()->GetText(); }
    // The query window's handle is the slot number under which the double delivers pages.
    int QuerySlot() { return static_cast<int>(Query().GetSafeHwnd()); }
    static int QuerySlotOf(CWnd& panel) { return static_cast<int>(panel.GetSafeHwnd()); }
    CRecordInfoSlider& Slider(int window) {
        return *page_->RecordInfo()->Bar()->Content()->Slider(window);
    }
    // Has no time limit: the condition must come true through events handled on this thread.
    template <typename Done>
    void RunUntil(Done done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

}  // namespace rewatest
