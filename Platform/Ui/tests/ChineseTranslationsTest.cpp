// Qt's own texts in a Chinese window: the calendar of a date picker as the user opens it, and
// the file dialog's labels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QToolButton>
#include <QTranslator>

#include "Platform/Ui/ChineseTranslations.h"
#include "Platform/Ui/DateTimeCtrl.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"

namespace chinese_translations_test {

// SetUp installs on the application object that the whole test program shares, so TearDown has to
// undo both the translators and the default locale.
class ChineseTranslationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A default-constructed QLocale is a copy of the current default, so it is taken before
        // the installation, which could change that default.
        before_ = QLocale();
        ASSERT_TRUE(kvui::InstallChineseTranslations(*QCoreApplication::instance()))
            << "Qt's Chinese translations are installed by scripts/setup";
    }
    // The rest of the test program keeps Qt's English and its own locale.
    void TearDown() override {
        // findChildren returns a finished list, so deleting translators inside the loop does not
        // disturb it. It finds each translator below the application object, whoever installed it.
        for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(before_);
    }
    QLocale before_;
};

TEST_F(ChineseTranslationsTest, TheCalendarTheUserOpensNamesItsMonthInChinese) {
    uitest::RecordingWnd parent;
    ASSERT_TRUE(parent.CreatePopup(CRect(100, 100, 400, 300)));
    parent.ShowWindow(SW_SHOW);
    CDateTimeCtrl picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE, CRect(85, 5, 245, 25), &parent, 3002));
    SYSTEMTIME may{};
    may.wYear = 2013;
    may.wMonth = 5;
    may.wDay = 7;
    picker.SetTime(&may);
    QWidget* w = picker.GetQWidget();
    // The click lands 6 pixels in from the right edge at half height: x = 154 for the width of 160
    // asked for above.
    kvtest::Click(w, QPoint(w->width() - 6, w->height() / 2));
    ASSERT_TRUE(uitest::WaitFor([&] { return picker.IsDroppedDown() != FALSE; }));

    // Qt gives the calendar's month button this object name; findChild answers null when no such
    // child exists, hence the check before it is used.
    auto* month = picker.calendarWidget()->findChild<QToolButton*>("qt_calendar_monthbutton");
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), QString::fromUtf8(u8"五月"));
    picker.CloseDropDown();
}

TEST_F(ChineseTranslationsTest, TheFileDialogLabelsItsFieldsInChinese) {
    QFileDialog dialog;
    // Only Qt's own dialog has these label widgets as children; a native dialog would leave
    // nothing to find.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* lookIn = dialog.findChild<QLabel*>("lookInLabel");
    auto* fileName = dialog.findChild<QLabel*>("fileNameLabel");
    ASSERT_NE(lookIn, nullptr);
    ASSERT_NE(fileName, nullptr);
    EXPECT_NE(lookIn->text(), "Look in:");
    EXPECT_TRUE(lookIn->text().contains(QString::fromUtf8(u8"查找范围"))) << lookIn->text().toStdString();
    EXPECT_TRUE(fileName->text().contains(QString::fromUtf8(u8"文件名")))
        << fileName->text().toStdString();
}

}  // namespace chinese_translations_test
