// Pictures of the record bars, the label list, the add-label dialog and the device search in
// both skins.
#include "plugins/Rewa/tests/QueryPageFixture.h"

#include <QPainter>

#include "Platform/Ui/TestHooks.h"
#include "UiKit/tests/ScreenshotSupport.h"
#include "plugins/Rewa/Records/DlgMarkAdd.h"

namespace rewa_record_screenshots_test {

// Uses the page, tree and sliders of QueryPageTest and adds only short ways to build replies and
// save pictures. At and Mark fill just the fields the pictures need; the rest keep their defaults.
class RecordScreenshotsTest : public rewatest::QueryPageTest {
protected:
    QImage Page() {
        // Pending events are handled first, so that queued layout and paint work is done before
        // the picture is taken.
        QCoreApplication::processEvents();
        return kittest::Shot(*page_);
    }
    void Save(const QImage& image, const char* skin, const char* window) {
        const QString file =
            QString("%1/%2_playback_%3.png").arg(kittest::ScreenshotDir(), skin, window);
        // An EXPECT, so that one picture that can't be written doesn't stop the rest.
        EXPECT_TRUE(image.save(file)) << file.toStdString();
    }
    static KvDOMAIN::RecordInfo At(int h1, int m1, int h2, int m2, int type) {
        KvDOMAIN::RecordInfo r = Record(h1, m1, h2, m2);
        r.Type = type;
        return r;
    }
    static KvDOMAIN::RecordMark Mark(const char* name, const char* start, const char* end) {
        KvDOMAIN::RecordMark m;
        m.MarkName = name;
        m.StartTime = start;
        m.EndTime = end;
        return m;
    }
};

TEST_F(RecordScreenshotsTest, Screenshots) {
    // Each skin gets a page of its own, opened after the skin is set and closed at the end of the
    // pass.
    for (const char* skin : {"Nocta", "Cyano"}) {
        UseSkin(skin);
        OpenPage();
        Tree().ExpandItem(Panel().Contents()->ItemOf("d1"));
        Tick(rewatest::kCameraId);
        // The records 8:00 to 9:00 and 9:00 to 10:00 touch but differ in type, so the picture
        // shows a change of type without a gap.
        std::vector<KvDOMAIN::RecordInfo> first{At(0, 0, 6, 30, 4), At(8, 0, 9, 0, 4),
                                                At(9, 0, 10, 0, 2), At(13, 0, 18, 45, 4)};
        std::vector<KvDOMAIN::RecordInfo> second{At(7, 30, 12, 0, 4), At(12, 0, 12, 20, 6)};
        page_->OnRecordInfoClear();
        page_->OnRecordInfo(1, first);
        page_->OnRecordInfo(2, second);
        Mouse(Slider(1), QEvent::MouseMove, QPoint(400, 10), Qt::NoButton);
        Save(Page(), skin, "record_bars");

        // A selection made with Ctrl held, and the dialog its menu opens.
        Mouse(Slider(1), QEvent::MouseMove, QPoint(600, 10), Qt::NoButton);
        QImage dialogShot;
        // DoModal below runs this in place of a user. The picture has to be taken here, while the
        // dialog is up; IDCANCEL then ends it without accepting the label.
        kvui::test::SetModalHandler([&](CDialog& dialog) -> INT_PTR {
            auto& add = dynamic_cast<CDlgMarkAdd&>(dialog);
            add.NameEdit().SetWindowText("车辆闯杆");
            QCoreApplication::processEvents();
            dialogShot = kittest::Shot(add);
            return IDCANCEL;
        });
        CDlgMarkAdd add(page_.get());
        add.SetSkinModule(skin_);
        add.HideCloseButton();
        add.DoModal();
        // The handler holds a reference to dialogShot, which lives for this pass only, so it is
        // removed before the pass ends.
        kvui::test::SetModalHandler(nullptr);
        Save(dialogShot, skin, "add_label");

        page_->OnTabCommand(CDlgPlayback::kLabelTab);
        page_->OnRecordMarkClear();
        std::vector<KvDOMAIN::RecordMark> marks{
            Mark("车辆闯杆", "2013-05-07 08:15:00", "2013-05-07 08:18:00"),
            Mark("人员翻越", "2013-05-07 08:35:00", "2013-05-07 08:36:00")};
        page_->OnRecordMark(1, marks);
        Save(Page(), skin, "labels");
        page_->OnTabCommand(CDlgPlayback::kGeneralTab);

        Panel().OnSearchText("门");
        // The results don't have to be there when OnSearchText returns. Row 2, the third, can be
        // selected only once all three are listed.
        RunUntil([&] { return Panel().ResultList().GetItemCount() == 3; });
        Panel().ResultList().SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
        Save(Page(), skin, "device_search");
        ClosePage();
    }
}

}  // namespace rewa_record_screenshots_test
