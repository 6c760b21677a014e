#pragma once
// The strategy tree's window against the business double, loaded on a clock the test moves,
// with the operator's hand: a right click on an item and a click on an entry of its menu, and
// the modal dialogs and boxes the commands open answered in order and written down.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QComboBox>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Business/tests/support/FakeBusiness.h"
#include "Platform/Ui/Menu.h"
#include "Platform/Ui/ResourceModule.h"
#include "Platform/Ui/TestHooks.h"
#include "Platform/Ui/tests/UiTestSupport.h"
#include "Testing/Support/Input.h"
#include "UiKit/DlgMessage.h"
#include "UiKit/PngButton.h"
#include "UiKit/SkinXml.h"
#include "plugins/Panox/Dialogs/DlgDecOutTourAdd.h"
#include "plugins/Panox/Strategy/DlgStrategyGroup.h"
#include "plugins/Panox/Strategy/LoaderClock.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/tests/support/StrategyTree.h"
#include "plugins/Panox/tests/support/TestSkin.h"
#include "plugins/Panox/tests/support/WallRecords.h"

namespace panox_test {

// The operator picks a split mode from the list.
inline void PickMode(CDlgDecOutTourAdd& dialog, int position) {
    auto* list = qobject_cast<QComboBox*>(dialog.ModeList().GetQWidget());
    ASSERT_NE(list, nullptr);
    list->setCurrentIndex(position);
    emit list->activated(position);
}

// A click on a dialog's button.
inline void ClickButton(CDialog& dialog, UINT id) {
    auto* button = dynamic_cast<CPngButton*>(dialog.GetDlgItem(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

// A message box as the operator saw it.
struct Box {
    int type;
    std::string title;
    std::string text;
    bool operator==(const Box& o) const {
        return type == o.type && title == o.title && text == o.text;
    }
};

inline std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << box.type << " " << box.title << " " << box.text;
}

using panox::StrategyItem;

class StrategyTreeHarness : public ::testing::Test {
protected:
    using Answer = std::function<INT_PTR(CDialog&)>;

    void SetUp() override {
        UseSkin("Nocta");
        CDlgStrategyGroup::UseLoaderClock(&clock_);
        business_.DecOnWallServiceUp = true;
        kvui::test::SetModalHandler([this](CDialog& dialog) { return AnswerModal(dialog); });
    }
    void TearDown() override {
        kvui::test::SetModalHandler(nullptr);
        kvui::test::SetMenuHandler(nullptr);
        panox_test::DestroyStrategyTree(host_, tree_);
        panox_test::ReleaseTestSkin(skin_);
    }
    void UseSkin(const char* name) { panox_test::SwitchTestSkin(skin_, name); }
    // The tree shown with every strategy of the double standing in it.
    void MakeAndLoad() {
        ASSERT_NO_FATAL_FAILURE(panox_test::MakeStrategyTree(host_, tree_, &business_, &store_));
        tree_->ShowPanel();
        clock_.WaitForSleepers(3);
        clock_.Advance(100);
        const size_t strategies = business_.DecStrategies.size();
        const size_t channels = business_.DecOutChanns.size();
        for (;;) {
            QCoreApplication::processEvents();
            if (store_.Size() == strategies && tree_->OutputChannels().size() == channels) break;
            clock_.WaitForSleepers(3);
            QCoreApplication::processEvents();
            if (store_.Size() == strategies && tree_->OutputChannels().size() == channels) break;
            clock_.Advance(1000);
        }
        business_.ClearCalls();
    }
    panox::StrategyItem* Item(const std::vector<std::string>& path) const {
        return tree_->Model().Find(path);
    }
    // The operator selects the item, right-clicks it and clicks the menu's entry; false when
    // the menu had no such entry or it was greyed.
    bool Choose(const std::vector<std::string>& path, UINT command) {
        StrategyItem* item = Item(path);
        if (item == nullptr) return false;
        for (StrategyItem* up = item->Parent; up != nullptr; up = up->Parent)
            tree_->Tree().Expand(up->Handle, TVE_EXPAND);
        tree_->Tree().EnsureVisible(item->Handle);
        tree_->Tree().SelectItem(item->Handle);
        bool chosen = false;
        kvui::test::SetMenuHandler([&](CMenu& menu) {
            for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
                if (menu.GetMenuItemID(i) != command) continue;
                if (menu.GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED) return;
                chosen = uitest::PointMenuItem(menu, i, true);
                return;
            }
        });
        CRect r;
        if (!tree_->Tree().GetItemRect(item->Handle, &r, TRUE)) return false;
        const QPoint at(static_cast<int>(r.left + 3), static_cast<int>((r.top + r.bottom) / 2));
        kvtest::RightClick(tree_->Tree(), at);
        kvui::test::SetMenuHandler(nullptr);
        QCoreApplication::processEvents();
        return chosen;
    }
    // The next modal dialog (not a message box) gets this answer.
    void Then(Answer answer) { answers_.push_back(std::move(answer)); }
    // Message boxes answer OK unless a refusal is asked for the next question.
    void RefuseNextQuestion() { refuseQuestion_ = true; }

    INT_PTR AnswerModal(CDialog& dialog) {
        if (auto* box = dynamic_cast<CDlgMessage*>(&dialog)) {
            boxes_.push_back({box->GetMessageType(), box->GetTitle(), box->GetMessageText()});
            if (box->GetMessageType() == CDlgMessage::kQuestion && refuseQuestion_) {
                refuseQuestion_ = false;
                return IDCANCEL;
            }
            return IDOK;
        }
        if (answers_.empty()) return IDCANCEL;
        Answer answer = std::move(answers_.front());
        answers_.pop_front();
        return answer(dialog);
    }

    FakeBusiness business_;
    StrategyStore store_;
    panox::ManualLoaderClock clock_;
    HMODULE skin_ = 0;
    uitest::RecordingWnd host_;
    std::unique_ptr<CDlgStrategyGroup> tree_;
    std::deque<Answer> answers_;
    std::vector<Box> boxes_;
    bool refuseQuestion_ = false;
};

}  // namespace panox_test
