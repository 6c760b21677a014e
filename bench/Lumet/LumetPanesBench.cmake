# The live page's panes (64 of D1, 16 of 1080p) against the test platform program, through the
# real business manager, next to the ffmpeg program decoding the same streams on one thread.
# A build limited to other folders has no benchmark here.
if(TARGET LumetCore AND TARGET Corvel AND TARGET TestPlatformLib AND TARGET TestPlatform)
  add_executable(LumetPanesBench LumetPanesBench.cpp)
  target_link_libraries(LumetPanesBench PRIVATE LumetCore Corvel TestPlatformLib Threads::Threads)
  add_dependencies(LumetPanesBench TestPlatform TestPlatformData Skins)
  foreach(player Vidra StandInPlayCtrl StandInDhplay StandInNetPlaySDK StandInStreamPlayerWrapper
                 StandInHH5PlayerSDK)
    if(TARGET ${player})
      add_dependencies(LumetPanesBench ${player})
    endif()
  endforeach()
  target_compile_definitions(LumetPanesBench PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
  set_target_properties(LumetPanesBench PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    INSTALL_RPATH "$ORIGIN/../bin")
endif()
