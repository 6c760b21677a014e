#pragma once
// The record download panel's children that the module's other parts reach: the device
// panel, the result list and the download list. GUI thread only; null while there is no
// panel.
class CDlgDownloadInfoView;
class CDlgRecordInfoView;
class CDlgRecordManagerGroup;

namespace kelda {

void PublishPanels(CDlgRecordManagerGroup* group, CDlgRecordInfoView* results,
                   CDlgDownloadInfoView* downloads);
CDlgRecordManagerGroup* DeviceGroupPanel();
CDlgRecordInfoView* RecordInfoPanel();
CDlgDownloadInfoView* DownloadInfoPanel();

}  // namespace kelda
