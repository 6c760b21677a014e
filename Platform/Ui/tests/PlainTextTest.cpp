// Texts from the platform or a file are plain wherever a control of the window layer shows
// them, even when they look like HTML.
#include <gtest/gtest.h>

#include <QTextDocument>

#include "Platform/Ui/GuiText.h"
#include "Platform/Ui/ToolTipCtrl.h"
#include "Platform/Ui/tests/UiTestSupport.h"

namespace kv_uiplaintexttest {

// What a reader sees of a tip: Qt shows it as rich text when it looks like rich text.
std::string SeenTip(QWidget* widget) {
    const QString tip = widget->toolTip();
    QTextDocument document;
    if (Qt::mightBeRichText(tip))
        document.setHtml(tip);
    else
        document.setPlainText(tip);
    return kvui::FromQString(document.toPlainText());
}

TEST(UiPlainText, TipsShowTheirTextAsItStands) {
    uitest::RecordingWnd window;
    ASSERT_TRUE(window.CreatePopup(CRect(0, 0, 100, 100)));
    const std::string texts[] = {"摄像机1", "<b>摄像机</b>", "a < b & c > d", "<html>录像</html>",
                                 "第一行\n<i>第二行</i>"};
    for (int width : {0, 200}) {
        CToolTipCtrl tip;
        ASSERT_TRUE(tip.Create(&window));
        tip.SetMaxTipWidth(width);
        for (const std::string& text : texts) {
            if (tip.GetToolCount() == 0)
                tip.AddTool(&window, text.c_str());
            else
                tip.UpdateTipText(text.c_str(), &window);
            tip.Activate(TRUE);
            EXPECT_EQ(SeenTip(window.GetQWidget()), text) << "width " << width;
        }
    }
    window.DestroyWindow();
}

}  // namespace kv_uiplaintexttest
