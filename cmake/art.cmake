# The program's bitmaps, icons and cursors are drawn by res/art, a small
# program built with the build machine's own compiler and run while the
# project is configured; its pictures and the script fragment art.rc that
# names them land in the build tree, which the resource script includes.
find_program(LUMIVO_HOST_CXX NAMES c++ g++ REQUIRED)
set(LUMIVO_ART_DIR "${CMAKE_BINARY_DIR}/art")
file(GLOB LUMIVO_ART_SOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/res/art/*.cpp" "${CMAKE_SOURCE_DIR}/res/art/*.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMIVO_ART_SOURCES})
file(MAKE_DIRECTORY "${LUMIVO_ART_DIR}")
list(FILTER LUMIVO_ART_SOURCES INCLUDE REGEX "\\.cpp$")
execute_process(
  COMMAND "${LUMIVO_HOST_CXX}" -std=c++17 -O1 -o "${LUMIVO_ART_DIR}/art_main" ${LUMIVO_ART_SOURCES}
  RESULT_VARIABLE art_build_result)
if(NOT art_build_result EQUAL 0)
  message(FATAL_ERROR "cannot build the art generator")
endif()
execute_process(COMMAND "${LUMIVO_ART_DIR}/art_main" "${LUMIVO_ART_DIR}" RESULT_VARIABLE art_run_result)
if(NOT art_run_result EQUAL 0)
  message(FATAL_ERROR "the art generator failed")
endif()
include_directories("${LUMIVO_ART_DIR}")
