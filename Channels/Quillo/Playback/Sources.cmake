# Included by the net interface's CMakeLists.txt: the playback channel's sources join the
# library, and its tests are a program of their own.
target_sources(Quillo PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlayBackChannelFactory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaybackChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RemoteCacheRules.cpp)
if(KV_BUILD_TESTS)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/tests)
endif()
