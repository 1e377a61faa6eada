# Reads the table of layers (src/layers.txt) into
#   LAYER_MODULES          the modules, lowest first, as the table lists them
#   LAYER_ALLOWED_<module> what the module may include: whole modules and single headers
#   LAYER_PRIVATE          the headers of a module's inside that no other module includes
# The build links every module library from this table and the test "layering" checks
# every include against it, so the graph of the modules is written in one place.
# A module may name only modules listed above its own line, so the graph has no circle.
function(read_layers file)
  file(STRINGS ${file} lines REGEX "^[a-z_]+:")
  set(modules "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z_]+):(.*)$" _ "${line}")
    set(name ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" rest)
    separate_arguments(rest)
    if(name STREQUAL "private")
      set(LAYER_PRIVATE ${rest} PARENT_SCOPE)
      continue()
    endif()
    foreach(entry IN LISTS rest)
      string(REGEX REPLACE "/.*" "" below ${entry})
      if(NOT below IN_LIST modules)
        message(FATAL_ERROR "${file}:\n${name} names ${entry} before the line of ${below}")
      endif()
    endforeach()
    list(APPEND modules ${name})
    set(LAYER_ALLOWED_${name} ${rest} PARENT_SCOPE)
  endforeach()
  set(LAYER_MODULES ${modules} PARENT_SCOPE)
endfunction()
