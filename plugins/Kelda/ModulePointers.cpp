/*
 * Keeps three plain pointers that are set together and own nothing. The panel owning the objects
 * has to publish nulls before it frees them, or the getters would hand out dangling pointers.
 */
#include "plugins/Kelda/ModulePointers.h"

namespace kelda {
namespace {

CDlgRecordManagerGroup* g_group = nullptr;
CDlgRecordInfoView* g_results = nullptr;
CDlgDownloadInfoView* g_downloads = nullptr;

}  // namespace

void PublishPanels(CDlgRecordManagerGroup* group, CDlgRecordInfoView* results,
                   CDlgDownloadInfoView* downloads) {
    g_group = group;
    g_results = results;
    g_downloads = downloads;
}

CDlgRecordManagerGroup* DeviceGroupPanel() { return g_group; }
CDlgRecordInfoView* RecordInfoPanel() { return g_results; }
CDlgDownloadInfoView* DownloadInfoPanel() { return g_downloads; }

}  // namespace kelda
