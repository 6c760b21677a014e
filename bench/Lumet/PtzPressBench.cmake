# The PTZ panel's held "向上" into the test platform program's peer: 200 presses and releases,
# the time from the press to the platform's receipt of the DeviceControl, next to PTZControl
# called on the business manager directly in the same run; median and worst.
if(NOT TARGET LumetCore OR NOT TARGET Corvel OR NOT TARGET TestPlatformLib)
  return()
endif()
add_executable(PtzPressBench ${CMAKE_CURRENT_LIST_DIR}/PtzPressBench.cpp)
target_link_libraries(PtzPressBench PRIVATE LumetCore Corvel TestPlatformLib TestSupport)
add_dependencies(PtzPressBench TestPlatformData)
if(TARGET Skins)
  add_dependencies(PtzPressBench Skins)
endif()
target_compile_definitions(PtzPressBench PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
set_target_properties(PtzPressBench PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
  INSTALL_RPATH "$ORIGIN/../bin")
