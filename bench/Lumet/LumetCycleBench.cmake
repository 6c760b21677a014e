# A multi-window cycle's switch to 16 panes against the test platform program, next to the same
# 16 opens made directly on the business manager.
# A build limited to other folders has no benchmark here.
if(TARGET LumetCore AND TARGET Corvel AND TARGET TestPlatformLib AND TARGET TestPlatform)
  add_executable(LumetCycleBench LumetCycleBench.cpp)
  target_link_libraries(LumetCycleBench PRIVATE LumetCore Corvel TestPlatformLib Threads::Threads)
  add_dependencies(LumetCycleBench TestPlatform TestPlatformData Skins)
  foreach(player Vidra StandInPlayCtrl StandInDhplay StandInNetPlaySDK StandInStreamPlayerWrapper
                 StandInHH5PlayerSDK)
    if(TARGET ${player})
      add_dependencies(LumetCycleBench ${player})
    endif()
  endforeach()
  target_compile_definitions(LumetCycleBench PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
  set_target_properties(LumetCycleBench PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    INSTALL_RPATH "$ORIGIN/../bin")
endif()
