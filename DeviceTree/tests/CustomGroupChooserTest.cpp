// The floating custom-group chooser: the group tree it shows and the id it returns.
#include <gtest/gtest.h>

#include "DeviceTree/Choosers/DlgCustomGroupFloat.h"
#include "DeviceTree/tests/ChooserTestSupport.h"

namespace custom_group_chooser_test {

// Runs the group chooser over whatever groups a test puts into business_; the fixture adds none
// itself.
class CustomGroupChooserTest : public choosertest::ChooserTest {
protected:
    INT_PTR Run(CDlgCustomGroupFloat& chooser,
                const std::function<INT_PTR(CDlgCustomGroupFloat&)>& steps) {
        chooser.SetSkinModule(skin_);
        chooser.SetBusiness(&business_);
        chooser.HideCloseButton();
        chooser.Loader().settleMs = 0;
        // The steps run inside DoModal after the first load; their return value gives way to the
        // dialog's own result once it has closed itself.
        kvui::test::SetModalHandler([&](CDialog& d) -> INT_PTR {
            auto& c = static_cast<CDlgCustomGroupFloat&>(d);
            EXPECT_TRUE(Settle(c));
            return steps(c);
        });
        return chooser.DoModal();
    }
    // Lists one level only, from the given item along its siblings; a first item of 0 gives an
    // empty list.
    static std::vector<std::string> Texts(CCustomTreeCtrl& tree, HTREEITEM first) {
        std::vector<std::string> texts;
        for (HTREEITEM i = first; i != 0; i = tree.GetNextSiblingItem(i))
            texts.push_back(tree.GetItemText(i));
        return texts;
    }
};

TEST_F(CustomGroupChooserTest, GroupsOnlyParentsFirstSiblingsByName) {
    // The child stands before its parent to show that list order does not matter. A parent id of
    // "0" counts as top level just like an empty one, and g-lost names a parent that does not
    // exist, so it is left out: 5 groups give 4 items.
    business_.CustomGroups = {
        loadertest::Group("g-child", "g-top", "child"), loadertest::Group("g-top", "", "top"),
        loadertest::Group("g-b", "", "beta"), loadertest::Group("g-a", "0", "alpha"),
        loadertest::Group("g-lost", "nobody", "lost")};
    business_.GroupCameras = {loadertest::Member("g-top", "cam")};
    CDlgCustomGroupFloat chooser(nullptr);
    Run(chooser, [&](CDlgCustomGroupFloat& c) {
        CCustomTreeCtrl& tree = c.Tree();
        EXPECT_EQ(Texts(tree, tree.GetRootItem()),
                  (std::vector<std::string>{"alpha", "beta", "top"}));
        HTREEITEM top = tree.GetRootItem();
        while (top != 0 && tree.GetItemText(top) != "top") top = tree.GetNextSiblingItem(top);
        EXPECT_EQ(Texts(tree, tree.GetChildItem(top)), (std::vector<std::string>{"child"}));
        EXPECT_EQ(c.PlacedGroupCount(), 4u);  // no cameras, no lost group
        return static_cast<INT_PTR>(IDCANCEL);
    });
}

TEST_F(CustomGroupChooserTest, DoubleClickAndOkReturnTheSelectedGroup) {
    business_.CustomGroups = {loadertest::Group("g1", "", "one"),
                              loadertest::Group("g2", "", "two")};
    CDlgCustomGroupFloat chooser(nullptr);
    const INT_PTR result = Run(chooser, [&](CDlgCustomGroupFloat& c) {
        // Built as the tree control would send it. A local header is enough because SendMessage
        // returns only after the notice is handled.
        NMHDR header{};
        header.idFrom = CDlgCustomGroupFloat::kTreeId;
        header.code = NM_DBLCLK;
        // Nothing selected: the double click does nothing.
        c.SendMessage(WM_NOTIFY, CDlgCustomGroupFloat::kTreeId, reinterpret_cast<LPARAM>(&header));
        EXPECT_TRUE(c.IsInModalLoop());
        // Siblings are in name order, so the one after the root is "two", which is g2.
        c.Tree().SelectItem(c.Tree().GetNextSiblingItem(c.Tree().GetRootItem()));
        c.SendMessage(WM_NOTIFY, CDlgCustomGroupFloat::kTreeId, reinterpret_cast<LPARAM>(&header));
        return static_cast<INT_PTR>(IDCANCEL);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chooser.chosenGroupId, "g2");

    // OK without a selection still ends with IDOK, so a caller has to look for an empty
    // chosenGroupId as well.
    CDlgCustomGroupFloat none(nullptr);
    EXPECT_EQ(Run(none,
                  [&](CDlgCustomGroupFloat& c) {
                      c.SendMessage(WM_COMMAND, CDlgCustomGroupFloat::kOkId, 0);
                      return static_cast<INT_PTR>(IDCANCEL);
                  }),
              IDOK);
    EXPECT_EQ(none.chosenGroupId, "");
}

}  // namespace custom_group_chooser_test
