# The layer check on small trees written here: run with -DMODE=table|climb
# -DWORK=<empty folder> -DCHECK=<cmake/layer_check.cmake>.
include(${CHECK})

function(write_tree root)
  file(REMOVE_RECURSE ${root})
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=>" ";" parts "${pair}")
    list(GET parts 0 source)
    list(GET parts 1 header)
    file(WRITE ${root}/${source} "#pragma once\n#include <vector>\n#include \"${header}\"\n")
  endforeach()
endfunction()

if(MODE STREQUAL "table")
  # source => header, and whether the include must be refused.
  set(cases
    "link/a.cpp=>config/b.h|refused"             # climbs one layer
    "platform/a.cpp=>frame/b.h|refused"
    "record/a.h=>frame/b.h|refused"
    "frame/views/a.cpp=>tools/views/b.h|refused"
    "link/d.cpp=>link/views/b.h|refused"         # logic never includes views
    "config/c.cpp=>frame/views/b.h|refused"
    "installer/a.cpp=>workshop/b.h|refused"      # one program never includes the other
    "workshop/c.cpp=>installer/b.h|refused"
    "config/a.cpp=>link/b.h|allowed"             # down
    "shell/views/a.cpp=>config/views/b.h|allowed"
    "link/views/a.cpp=>link/b.h|allowed"
    "workshop/a.cpp=>frame/views/b.h|allowed"    # the workshop's folder is windows
    "installer/main.cpp=>installer/views/b.h|allowed"
    "installer/views/a.cpp=>shell/views/b.h|allowed"
    "tools/a.cpp=>generated/b.h|allowed"         # not one of our folders
    "tests/config/a.cpp=>workshop/b.h|refused"   # tests of shared code: no program
    "tests/support/a.h=>installer/b.h|refused"
    "tests/workshop/c.cpp=>installer/b.h|refused"
    "tests/workshop/a.cpp=>workshop/b.h|allowed"
    "tests/installer/a.cpp=>config/views/b.h|allowed")
  set(pairs)
  set(expected)
  foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 pair)
    list(GET parts 1 verdict)
    list(APPEND pairs ${pair})
    if(verdict STREQUAL "refused")
      string(REPLACE "=>" " -> " line "${pair}")
      list(APPEND expected "${line}")
    endif()
  endforeach()
  write_tree(${WORK} ${pairs})
  zelmar_layer_breaks(${WORK} breaks)
  list(SORT breaks)
  list(SORT expected)
  if(NOT breaks STREQUAL expected)
    message(FATAL_ERROR "refused:\n  ${breaks}\nexpected:\n  ${expected}")
  endif()
  message(STATUS "layer table ok")
elseif(MODE STREQUAL "climb")
  write_tree(${WORK} "config/a.cpp=>link/b.h" "link/a.cpp=>config/b.h")
  zelmar_check_layers(${WORK})
endif()
