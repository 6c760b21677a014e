#pragma once
// The configuration panel as the module makes it, in a host window as the shell's view bar.
#include <QFileDialog>
#include <memory>

#include "Testing/Support/Input.h"
#include "plugins/Cavel/DlgCavel.h"
#include "plugins/ModuleFrame/tests/PageTestSupport.h"

namespace caveltest {

class PanelHost {
public:
    PanelHost(IBusiness* business, HMODULE skin, const std::string& programFolder = "/opt/prog") {
        host_.CreatePopup(CRect(0, 0, 1060, 700));
        host_.ShowWindow(SW_SHOW);
        panel_ = std::make_unique<cavel::CDlgCavel>(business, skin, programFolder);
        panel_->Create(&host_);
        panel_->MoveWindow(0, 0, 1060, 700);
        panel_->Open();
    }
    ~PanelHost() {
        kvui::test::SetChooserHandler(nullptr);
        panel_->DestroyWindow();
        host_.DestroyWindow();
    }
    cavel::CDlgCavel& Panel() { return *panel_; }
    // Clicks the tree row of a page.
    void ChoosePage(int index) {
        CRemoteDeviceTree& tree = panel_->Tree();
        HTREEITEM item = tree.GetRootItem();
        for (int i = 0; i < index; ++i) item = tree.GetNextSiblingItem(item);
        CRect row;
        tree.GetItemRect(item, &row, TRUE);
        kvtest::Click(tree, QPoint(row.CenterPoint().x, row.CenterPoint().y));
        // The tree posts its choice; it is delivered with the events that follow.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The chooser picks this path, as the operator would.
    static void ChooserPicks(const std::string& path) {
        kvui::test::SetChooserHandler([path](QFileDialog& d) {
            d.selectFile(QString::fromLocal8Bit(path.c_str()));
            return static_cast<int>(QDialog::Accepted);
        });
    }

private:
    uitest::RecordingWnd host_;
    std::unique_ptr<cavel::CDlgCavel> panel_;
};

}  // namespace caveltest
