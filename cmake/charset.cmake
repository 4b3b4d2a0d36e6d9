# The program's own texts are code-page-932 bytes. GCC writes the string
# literals of a target in that code page with -fexec-charset=CP932; for other
# compilers (clang, which only knows UTF-8) each C++ source of the target is
# compiled from a copy whose non-ASCII literal characters are octal escapes of
# the same bytes (cmake/cp932_literals.cpp), so both builds hold the same
# texts.
# The converter, built once for the machine that builds.
function(lumivo_cp932_tool)
  if(NOT TARGET lumivo_cp932_literals)
    add_executable(lumivo_cp932_literals ${CMAKE_SOURCE_DIR}/cmake/cp932_literals.cpp)
  endif()
endfunction()

function(lumivo_program_texts target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-fexec-charset=CP932>")
    return()
  endif()
  lumivo_cp932_tool()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(compiled)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      list(APPEND compiled ${source})
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
    set(copy ${CMAKE_BINARY_DIR}/cp932/${relative})
    get_filename_component(folder ${path} DIRECTORY)
    get_filename_component(copy_folder ${copy} DIRECTORY)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${copy_folder}
      COMMAND lumivo_cp932_literals ${path} ${copy}
      DEPENDS lumivo_cp932_literals ${path}
      COMMENT "Code page 932 texts of ${relative}"
      VERBATIM)
    # Includes next to the original are found from the copy too.
    set_source_files_properties(${copy} PROPERTIES INCLUDE_DIRECTORIES ${folder})
    list(APPEND compiled ${copy})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${compiled})
endfunction()
