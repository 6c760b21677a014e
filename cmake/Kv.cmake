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

add_compile_options(-Wall -Wextra -Wformat=2 -Werror=format-security)
# Narrow texts are GBK bytes in the binary, as on the target systems. clang knows no execution
# character set but UTF-8; its builds are the fuzz targets, which need no GBK literals.
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-fexec-charset=GBK>
                    $<$<COMPILE_LANG_AND_ID:C,GNU>:-fexec-charset=GBK>)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Build cost: CI builds everything on two cores within its budget, so the whole tree links
# with lld where it is installed (scripts/setup installs it), debug information is line tables
# only (enough for a backtrace and a profile; a Debug build has the rest), test programs are
# not optimised (their own code is thin: what they test is built with -O2, test-only libraries
# included), targets opt in to unity batches, test programs outside them precompile the
# test framework's headers, and targets using Qt Widgets read one precompiled header shared by
# the tree (cmake/KvPch.cmake).
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KV_HAVE_LLD)
if(KV_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

option(KV_UNITY "Compile the targets named by kv_unity in unity batches" ON)
set(KV_UNITY_BATCH 16 CACHE STRING "Sources per unity batch")

# kv_unity(<target>...): each existing target compiles its sources KV_UNITY_BATCH at a time
# as one file, so that their common headers are read once per batch. Only for targets whose
# sources are unity-safe: no file-local names (anonymous namespaces, static functions,
# macros) that two of its files define alike.
function(kv_unity)
  if(NOT KV_UNITY)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      # A batch reads its headers once already; a precompiled header of its own would cost
      # more to write than it saves (the tree's shared one does not, cmake/KvPch.cmake).
      set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KV_UNITY_BATCH} DISABLE_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Runs a test program with a temporary home and XDG folders (Testing/Support/WithTestHome.cpp,
# the program with-test-home, built first by every test program).
set(KV_TEST_HOME ${CMAKE_BINARY_DIR}/tests/with-test-home)

# kv_add_gtest(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per tests/ folder; it lives outside the program folder.
function(kv_add_gtest name)
  if(NOT KV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  # Its tests are listed through with-test-home once the program is built, and the list names
  # it: a new with-test-home lists them again.
  add_dependencies(${name} WithTestHome)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KV_TEST_HOME})
  # Writing the precompiled header costs about what parsing these headers costs in five files.
  list(LENGTH ARG_SOURCES source_count)
  if(source_count GREATER 5)
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  endif()
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O0>)
  set_property(TARGET ${name} PROPERTY KV_TEST_PROGRAM ON)
  # Each run of a test program (its listing too) gets a home and XDG folders of its own.
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    INSTALL_RPATH "$ORIGIN/../bin"
    CROSSCOMPILING_EMULATOR ${KV_TEST_HOME})
  target_compile_definitions(${name} PRIVATE
    KV_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    KV_BIN_DIR="${KV_BIN_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()

# kv_add_screenshot_test(<name> <test program target> [<argument>...])
# Runs the program on the X11 platform under an X server of its own (scripts/with-xvfb), for
# the pictures people look at. Servers of tests run side by side never share a display.
# Registered only where Xvfb is installed.
function(kv_add_screenshot_test name target)
  if(NOT TARGET ${target})
    return()
  endif()
  find_program(KV_XVFB Xvfb)
  if(NOT KV_XVFB)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND WithTestHome ${CMAKE_SOURCE_DIR}/scripts/with-xvfb $<TARGET_FILE:${target}> ${ARGN})
  # A whole program per test, among the longest: started first even without ctest's timings
  # of an earlier run (a fresh clone), so that none of them comes last.
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT QT_QPA_PLATFORM=xcb COST 100)
endfunction()

# The tests' database files, made from the creation scripts and never opened in place: the
# program folder's copies hold whatever the client and scripts/run wrote into them.
set(KV_TEST_DB_DIR ${CMAKE_BINARY_DIR}/tests/databases)

# kv_use_test_databases(<test program target>...): the program copies its databases from
# KV_TEST_DB_DIR (a compile definition of that name).
function(kv_use_test_databases)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      add_dependencies(${target} TestDatabases)
      target_compile_definitions(${target} PRIVATE KV_TEST_DB_DIR="${KV_TEST_DB_DIR}")
    endif()
  endforeach()
endfunction()

# Tests start the Python HTTP peer (Platform/Http/tests) once or more per test. A shim on PATH
# (pyenv's) costs seconds per start on a busy machine, so the interpreter behind python3 is
# found once here.
if(NOT KV_PYTHON3)
  set(kv_interpreter python3)
  execute_process(COMMAND python3 -c "import sys; print(sys.executable)"
    OUTPUT_VARIABLE kv_found OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(EXISTS "${kv_found}")
    set(kv_interpreter ${kv_found})
  endif()
  set(KV_PYTHON3 ${kv_interpreter} CACHE FILEPATH "The Python interpreter the tests' peers run on")
endif()

# kv_use_http_peer(<target>...): the program starts the test HTTP peer (KV_HTTP_PEER) with the
# interpreter KV_PYTHON3.
function(kv_use_http_peer)
  foreach(target IN LISTS ARGN)
    if(TARGET ${target})
      target_compile_definitions(${target} PRIVATE
        KV_HTTP_PEER="${CMAKE_SOURCE_DIR}/Platform/Http/tests/http_peer.py"
        KV_PYTHON3="${KV_PYTHON3}")
    endif()
  endforeach()
endfunction()

# kv_link_test_skins(<test program target>...): the programs find the skins beside themselves,
# as modules do beside the client. One target makes the one link for all of them: a link made
# after each program's build raced with the others' in a parallel build.
function(kv_link_test_skins)
  if(NOT TARGET TestSkinsLink)
    add_custom_target(TestSkinsLink
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${KV_BIN_DIR}/skin ${CMAKE_BINARY_DIR}/tests/skin
      VERBATIM)
  endif()
  foreach(target IN LISTS ARGN)
    add_dependencies(${target} TestSkinsLink)
  endforeach()
endfunction()
