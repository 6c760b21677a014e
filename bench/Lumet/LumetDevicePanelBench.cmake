# The device panel's load of 20,000 cameras in 500 departments next to the bare builder load,
# and its search per keystroke next to a plain scan of the same names.
if(TARGET LumetCore AND TARGET FakeBusiness)
  add_executable(LumetDevicePanelBench ${CMAKE_CURRENT_LIST_DIR}/LumetDevicePanelBench.cpp)
  target_link_libraries(LumetDevicePanelBench PRIVATE LumetCore FakeBusiness)
  add_dependencies(LumetDevicePanelBench LettersTable)
  if(TARGET Skins)
    add_dependencies(LumetDevicePanelBench Skins)
  endif()
  target_compile_definitions(LumetDevicePanelBench PRIVATE KV_BIN_DIR="${KV_BIN_DIR}")
  set_target_properties(LumetDevicePanelBench PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    INSTALL_RPATH "$ORIGIN/../bin")
  # The panel reads its letters table beside the running program.
  add_custom_command(TARGET LumetDevicePanelBench POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${KV_BIN_DIR}/unicode_to_letter.txt
            ${CMAKE_BINARY_DIR}/bench/unicode_to_letter.txt)
endif()
