# The folders are layers, lowest first. A source may include its own folder
# and the folders below it, never one above it, and never a program's folder
# that is not its own. Logic (a folder's root) never includes a views/ header.
# A test folder includes no program's folder but its own (tests/workshop/
# the workshop's), so tests of shared code never lean on a program's window.
#
# Run at configure time from the top CMakeLists.txt, and on its own:
#   cmake -DLAYER_ROOT=<tree> -P cmake/layer_check.cmake
# which prints every climbing include and fails if there is one.

cmake_policy(VERSION 3.20)

set(ZELMAR_LAYERS platform record frame link config tools shell programs)
set(ZELMAR_PROGRAM_FOLDERS workshop installer)
# Folders that hold windows only, and so have no views/ of their own.
set(ZELMAR_WINDOW_FOLDERS workshop)

function(zelmar_layer_rank folder out)
  if(folder IN_LIST ZELMAR_PROGRAM_FOLDERS)
    set(folder programs)
  endif()
  list(FIND ZELMAR_LAYERS ${folder} rank)
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# Fills `out` with "source -> header" for every include that breaks a rule.
function(zelmar_layer_breaks root out)
  set(breaks)
  foreach(folder IN LISTS ZELMAR_LAYERS ZELMAR_PROGRAM_FOLDERS)
    if(folder STREQUAL "programs" OR NOT IS_DIRECTORY ${root}/${folder})
      continue()
    endif()
    zelmar_layer_rank(${folder} own_rank)
    file(GLOB_RECURSE sources RELATIVE ${root} ${root}/${folder}/*.h ${root}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
      set(source_is_view FALSE)
      if(source MATCHES "/views/" OR source MATCHES "/main\\.cpp$" OR folder IN_LIST ZELMAR_WINDOW_FOLDERS)
        set(source_is_view TRUE)  # a program's main() builds its windows
      endif()
      file(STRINGS ${root}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        string(REGEX REPLACE "/.*" "" target_folder "${header}")
        zelmar_layer_rank(${target_folder} target_rank)
        if(target_rank EQUAL -1)
          continue()  # not one of ours (a generated or third-party path)
        endif()
        set(broken FALSE)
        if(target_rank GREATER own_rank)
          set(broken TRUE)
        elseif(target_rank EQUAL own_rank AND NOT target_folder STREQUAL folder)
          set(broken TRUE)  # one program never includes the other
        elseif(NOT source_is_view AND header MATCHES "/views/")
          set(broken TRUE)
        endif()
        if(broken)
          list(APPEND breaks "${source} -> ${header}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  # Tests of shared code run on shared code only: a test folder includes no
  # program but its own.
  file(GLOB_RECURSE test_sources RELATIVE ${root} ${root}/tests/*.h ${root}/tests/*.cpp)
  foreach(source IN LISTS test_sources)
    string(REGEX REPLACE "^tests/([^/]+)/.*" "\\1" test_folder "${source}")
    file(STRINGS ${root}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "/.*" "" target_folder "${header}")
      if(target_folder IN_LIST ZELMAR_PROGRAM_FOLDERS AND NOT target_folder STREQUAL test_folder)
        list(APPEND breaks "${source} -> ${header}")
      endif()
    endforeach()
  endforeach()
  set(${out} ${breaks} PARENT_SCOPE)
endfunction()

function(zelmar_check_layers root)
  zelmar_layer_breaks(${root} breaks)
  if(breaks)
    list(JOIN breaks "\n  include climbs a layer: " text)
    message(FATAL_ERROR "Layers (${ZELMAR_LAYERS}):\n  include climbs a layer: ${text}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND LAYER_ROOT)
  zelmar_check_layers(${LAYER_ROOT})
endif()
