# Adds every C++ source of the given folders (not recursive) to a target.
# Folders are globbed so that a new class needs no edit of a shared list.
function(quv_add_folder_sources target)
  set(all)
  foreach(folder IN LISTS ARGN)
    if(folder MATCHES "/\\*\\*$")
      # "name/**" takes the folder with all its subfolders.
      string(REGEX REPLACE "/\\*\\*$" "" base ${folder})
      file(GLOB_RECURSE found CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${base}/*.cpp ${CMAKE_SOURCE_DIR}/${base}/*.h)
    else()
      file(GLOB found CONFIGURE_DEPENDS
        ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    endif()
    list(APPEND all ${found})
  endforeach()
  if(NOT all)
    # An empty target still needs one translation unit.
    set(stub ${CMAKE_BINARY_DIR}/generated/${target}_empty.cpp)
    if(NOT EXISTS ${stub})
      get_target_property(kind ${target} TYPE)
      if(kind STREQUAL "EXECUTABLE")
        file(WRITE ${stub} "// ${target} has no sources yet.\n#include <cstdio>\nint main() { std::fputs(\"${target} is not built yet\\n\", stderr); return 1; }\n")
      else()
        file(WRITE ${stub} "// ${target} has no sources yet.\n")
      endif()
    endif()
    list(APPEND all ${stub})
  endif()
  target_sources(${target} PRIVATE ${all})
endfunction()
