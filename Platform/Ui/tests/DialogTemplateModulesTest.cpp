#include <gtest/gtest.h>

#include <memory>

#include "Platform/Ui/Dialog.h"

extern "C" CDialog* MakeFirstModuleDialog();
extern "C" CDialog* MakeSecondModuleDialog();

namespace dialog_template_modules_test {

int ClientWidth(CDialog& dialog) {
    CRect rect;
    dialog.GetClientRect(&rect);
    return rect.Width();
}

// Two plug-ins with the same template id each get their own, whichever registered last.
TEST(DialogTemplateModules, EachModuleFindsItsOwnTemplate) {
    std::unique_ptr<CDialog> first(MakeFirstModuleDialog());
    std::unique_ptr<CDialog> second(MakeSecondModuleDialog());
    ASSERT_TRUE(first->Create(1000));
    ASSERT_TRUE(second->Create(1000));
    EXPECT_EQ(ClientWidth(*first), 150);   // 100 dialog units
    EXPECT_EQ(ClientWidth(*second), 300);  // 200

    // A dialog whose own module has no such template takes the latest registration.
    CDialog plain(1000);
    ASSERT_TRUE(plain.Create(1000));
    EXPECT_EQ(ClientWidth(plain), 300);
}

}  // namespace dialog_template_modules_test
