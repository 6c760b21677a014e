#pragma once
// Names of the list elements that several messages share.

namespace xmlcodec {

inline constexpr char kCustomGroupCameraList[] = "CustomGroupCameraList";
inline constexpr char kCustomGroupInfoList[] = "CustomGroupInfoList";
inline constexpr char kDecDisTourID[] = "DecDisTourID";
inline constexpr char kDecDisTourIDList[] = "DecDisTourIDList";
inline constexpr char kDecStrategyList[] = "DecStrategyList";
inline constexpr char kDeviceList[] = "DeviceList";
inline constexpr char kRecordMarkList[] = "RecordMarkList";
inline constexpr char kSceneCameraList[] = "SceneCameraList";

}  // namespace xmlcodec
