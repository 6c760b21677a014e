/*
 * Builds the context menu as plain data, so that the caller creates the real menu and handles the
 * chosen command. Greying of a strategy's entries follows its stored record, while a window's
 * check mark follows the tree item's state.
 */
#include "plugins/Panox/Strategy/StrategyMenus.h"

#include "Platform/Ui/Menu.h"
#include "plugins/Panox/Strategy/StrategyStore.h"
#include "plugins/Panox/Strategy/StrategyTreeModel.h"

namespace panox {

std::vector<MenuEntry> MenuEntriesFor(const StrategyItem& item, StrategyStore& store) {
    switch (item.Kind) {
        case kWallItem:
            return {{0, kCmdAddStrategy, "添加方案"}};
        case kStrategyItem: {
            const KvDOMAIN::DecStrategy* strategy = store.Find(item.Id);
            if (strategy == nullptr) return {};
            // Exactly one of start and stop is usable: with IsEnable 1, start is greyed and stop
            // has flags 0.
            const bool enabled = strategy->IsEnable != 0;
            return {{0, kCmdDeleteStrategy, "删除方案"},
                    {enabled ? MF_GRAYED : 0u, kCmdStartStrategy, "启动方案"},
                    {enabled ? 0u : MF_GRAYED, kCmdStopStrategy, "停止方案"}};
        }
        case kOutputItem:
            return {{0, kCmdAddScreen, "添加解码屏"}};
        case kScreenItem:
            return {{0, kCmdDeleteScreen, "删除解码屏"}, {0, kCmdScreenTour, "屏轮巡信息"}};
        case kWindowItem: {
            // Both auto states count, so the check mark stays while the window is running.
            const bool autoDecode = item.State == kAutoIdle || item.State == kAutoRunning;
            return {{0, kCmdAddCamera, "添加摄像机"},
                    {autoDecode ? MF_CHECKED : 0u, kCmdAutoDecode, "自动解码"}};
        }
        case kCameraItem:
            return {{0, kCmdDeleteCamera, "删除摄像机"}, {0, kCmdCameraTour, "摄像机轮巡信息"}};
        default:
            return {};
    }
}

}  // namespace panox
