# Checks every #include "<module>/<header>" under SOURCES (a src folder) against the
# table LAYERS (src/layers.txt): a file may include its own module, the modules and
# headers its line names, and never another module's private headers; a module's
# CMakeLists.txt leaves the links of its library to other modules to the table. Fails
# with one line per include that points up, sideways or into a lower layer's inside.
#   cmake -DSOURCES=<src> -DLAYERS=<layers.txt> -P check_layering.cmake

cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
read_layers(${LAYERS})
set(modules ${LAYER_MODULES})
set(private ${LAYER_PRIVATE})
get_filename_component(SOURCES ${SOURCES} ABSOLUTE)

set(failures "")
file(GLOB folders LIST_DIRECTORIES true ${SOURCES}/*)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${folder})
    continue()
  endif()
  get_filename_component(module ${folder} NAME)
  if(NOT module IN_LIST modules)
    list(APPEND failures "src/${module}: module missing in ${LAYERS}")
    continue()
  endif()
  if(EXISTS ${folder}/CMakeLists.txt)
    # An outside library (SQLite) is the module's own link; the modules are the table's.
    file(STRINGS ${folder}/CMakeLists.txt links
         REGEX "target_link_libraries\\(wl_${module}[ )].*wl_")
    if(links)
      list(APPEND failures "src/${module}/CMakeLists.txt: links wl_${module} by hand")
    endif()
  endif()
  file(GLOB_RECURSE files ${folder}/*.h ${folder}/*.cpp)
  foreach(path IN LISTS files)
    file(STRINGS ${path} includes REGEX "^#include \"[a-z_]+/")
    file(RELATIVE_PATH shown ${SOURCES} ${path})
    foreach(include IN LISTS includes)
      string(REGEX MATCH "^#include \"(([a-z_]+)/[^\"]+)\"" _ "${include}")
      set(header ${CMAKE_MATCH_1})
      set(target ${CMAKE_MATCH_2})
      if(target STREQUAL module)
        continue()
      endif()
      if(header IN_LIST private)
        list(APPEND failures "src/${shown}: ${header} is inside ${target}")
      elseif(NOT target IN_LIST LAYER_ALLOWED_${module} AND NOT header IN_LIST LAYER_ALLOWED_${module})
        list(APPEND failures "src/${shown}: ${module} may not include ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "Includes against the layers:\n${text}")
endif()
