# The restore of 16 saved panes against the test platform, through the real business manager,
# next to the same 16 StartRealPlay calls made directly. A build limited to other folders has
# no benchmark here.
if(TARGET LumetCore AND TARGET Corvel AND TARGET TestPlatformLib)
  add_executable(LumetRestoreBench LumetRestoreBench.cpp)
  target_link_libraries(LumetRestoreBench PRIVATE LumetCore Corvel TestPlatformLib TestSupport Threads::Threads)
  add_dependencies(LumetRestoreBench TestPlatformData Skins)
  foreach(player Vidra StandInPlayCtrl StandInDhplay StandInNetPlaySDK StandInStreamPlayerWrapper
                 StandInHH5PlayerSDK)
    if(TARGET ${player})
      add_dependencies(LumetRestoreBench ${player})
    endif()
  endforeach()
  target_compile_definitions(LumetRestoreBench PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
  set_target_properties(LumetRestoreBench PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    INSTALL_RPATH "$ORIGIN/../bin")
endif()
