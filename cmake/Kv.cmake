# Build conventions shared by every folder.

# The runnable program folder: programs and libraries side by side, found through $ORIGIN.
set(KV_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${KV_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${KV_BIN_DIR})
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET default)

# Narrow texts are GBK bytes in the binary, as on the target systems.
add_compile_options(-Wall -Wextra -Wformat=2 -Werror=format-security -fexec-charset=GBK)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# kv_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per tests/ folder; it lives outside the program folder.
function(kv_add_gtest name)
  if(NOT KV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    INSTALL_RPATH "$ORIGIN/../bin")
  target_compile_definitions(${name} PRIVATE
    KV_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    KV_BIN_DIR="${KV_BIN_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
endfunction()
