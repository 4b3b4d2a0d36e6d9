# The picture codecs of the plug-ins: static zlib, libjpeg-turbo, libpng and
# libtiff built by scripts/build-codecs from Debian's source packages, for
# i686 MinGW (the Windows build) or 32-bit Linux (the native and fuzz
# builds). Each is an imported target that brings its include folder.
if(LUMIVO_WINDOWS)
  set(_codec_kind win)
else()
  set(_codec_kind native)
endif()
set(LUMIVO_CODECS_DIR "${CMAKE_SOURCE_DIR}/build/codecs/${_codec_kind}" CACHE PATH "Built codec libraries")
foreach(_lib z jpeg png tiff)
  if(NOT EXISTS "${LUMIVO_CODECS_DIR}/lib/lib${_lib}.a")
    message(FATAL_ERROR "codec library lib${_lib}.a not found in ${LUMIVO_CODECS_DIR}; run scripts/build-codecs")
  endif()
  add_library(lumivo_codec_${_lib} STATIC IMPORTED GLOBAL)
  set_target_properties(lumivo_codec_${_lib} PROPERTIES
    IMPORTED_LOCATION "${LUMIVO_CODECS_DIR}/lib/lib${_lib}.a"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${LUMIVO_CODECS_DIR}/include"
    INTERFACE_INCLUDE_DIRECTORIES "${LUMIVO_CODECS_DIR}/include")
endforeach()
set_property(TARGET lumivo_codec_png APPEND PROPERTY INTERFACE_LINK_LIBRARIES lumivo_codec_z)
set_property(TARGET lumivo_codec_tiff APPEND PROPERTY INTERFACE_LINK_LIBRARIES lumivo_codec_jpeg lumivo_codec_z)
if(NOT LUMIVO_WINDOWS)
  set_property(TARGET lumivo_codec_png APPEND PROPERTY INTERFACE_LINK_LIBRARIES m)
  set_property(TARGET lumivo_codec_tiff APPEND PROPERTY INTERFACE_LINK_LIBRARIES m)
endif()
