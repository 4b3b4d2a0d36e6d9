# GoogleTest, built with the project's own compiler from the sources that
# Debian's googletest package installs.
set(LUMIVO_GTEST_SRC "/usr/src/googletest" CACHE PATH "GoogleTest sources")
if(NOT EXISTS "${LUMIVO_GTEST_SRC}/googletest/src/gtest-all.cc")
  message(FATAL_ERROR "GoogleTest sources not found in ${LUMIVO_GTEST_SRC}; run scripts/setup-deps")
endif()

set(_gt "${LUMIVO_GTEST_SRC}/googletest")
add_library(gtest STATIC "${_gt}/src/gtest-all.cc")
target_include_directories(gtest SYSTEM PUBLIC "${_gt}/include" PRIVATE "${_gt}")
add_library(gtest_main STATIC "${_gt}/src/gtest_main.cc")
target_link_libraries(gtest_main PUBLIC gtest)
if(NOT WIN32)
  find_package(Threads REQUIRED)
  target_link_libraries(gtest PUBLIC Threads::Threads)
endif()
