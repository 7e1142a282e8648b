# Run after a test binary is linked: lists its tests and writes one CTest test
# per group of them, so that a group shares one process start (loading Qt and
# relocating a large binary costs more than most tests take). Groups follow the
# binary's own order and are cut by time: a group takes tests while their
# measured times (TIMES_FILE, scripts/measure-test-times.sh) stay within
# GROUP_MS and their count within GROUP_SIZE; a slower test runs alone. A
# group's COST is its time in seconds, so that CTest starts the slow ones first
# even in a fresh build with no timing history, and the run does not end
# waiting on one long group. Tests of a binary are written to run in one
# process, as GoogleTest runs them, in any order: a group runs its tests
# shuffled (the seed is in the output), and every test starts from the
# program's start state (tests/support/test_main.cpp).
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, GROUP_SIZE, GROUP_MS, TIMES_FILE,
# PROPERTIES_FILE (the tests' properties as set_tests_properties takes them),
# DISCOVERY_TIMEOUT.

cmake_minimum_required(VERSION 3.25)

# A test the times file does not know yet counts as quick.
set(unknown_ms 100)

file(READ "${PROPERTIES_FILE}" TEST_PROPERTIES)

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${errors}\n${listing}")
endif()

# This binary's lines of the times file: "<binary> <test> <ms>".
get_filename_component(binary "${TEST_EXECUTABLE}" NAME)
if(EXISTS "${TIMES_FILE}")
  file(STRINGS "${TIMES_FILE}" time_lines REGEX "^${binary} ")
  foreach(line IN LISTS time_lines)
    if(line MATCHES "^[^ ]+ ([^ ]+) ([0-9]+)$")
      set("ms_${CMAKE_MATCH_1}" ${CMAKE_MATCH_2})
    endif()
  endforeach()
endif()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# Groups are numbered from 1: group_<n>_tests, group_<n>_ms, group_<n>_suites.
# suite_groups_<suite> counts the groups a suite is spread over.
set(groups 0)
set(count 0)
set(ms 0)
set(suite "")

macro(add_to_group test test_ms)
  math(EXPR joined "${ms} + ${test_ms}")
  if(count GREATER 0 AND (count GREATER_EQUAL GROUP_SIZE OR joined GREATER GROUP_MS))
    set(count 0)
    set(ms 0)
  endif()
  if(count EQUAL 0)
    math(EXPR groups "${groups} + 1")
    set(group_${groups}_tests "")
    set(group_${groups}_suites "")
  endif()
  list(APPEND group_${groups}_tests "${test}")
  if(NOT "${suite}" IN_LIST group_${groups}_suites)
    list(APPEND group_${groups}_suites "${suite}")
    if(NOT DEFINED "suite_groups_${suite}")
      set("suite_groups_${suite}" 0)
    endif()
    math(EXPR "suite_groups_${suite}" "${suite_groups_${suite}} + 1")
  endif()
  math(EXPR count "${count} + 1")
  math(EXPR ms "${ms} + ${test_ms}")
  set(group_${groups}_ms ${ms})
endmacro()

foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^  ([^ #]+)")
    set(test "${suite}${CMAKE_MATCH_1}")
    # Disabled tests are listed but never run; GoogleTest names them so.
    if(CMAKE_MATCH_1 MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_|/DISABLED_")
      continue()
    endif()
    if(DEFINED "ms_${test}")
      set(test_ms "${ms_${test}}")
    else()
      set(test_ms ${unknown_ms})
    endif()
    add_to_group("${test}" ${test_ms})
  elseif(line MATCHES "^([^ #]+\\.)")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()

# A group is named by its one test, or by its suites: "Suite.*" when it holds
# the whole suite, "Suite.* (part n)" when the suite is spread over several.
set(script "")
foreach(g RANGE 1 ${groups})
  if(groups EQUAL 0)
    break()
  endif()
  list(LENGTH group_${g}_tests size)
  if(size EQUAL 1)
    set(name "${group_${g}_tests}")
  else()
    set(name "")
    foreach(s IN LISTS group_${g}_suites)
      set(part "${s}*")
      if(suite_groups_${s} GREATER 1)
        if(NOT DEFINED "suite_part_${s}")
          set("suite_part_${s}" 0)
        endif()
        math(EXPR "suite_part_${s}" "${suite_part_${s}} + 1")
        string(APPEND part " (part ${suite_part_${s}})")
      endif()
      if(name STREQUAL "")
        set(name "${part}")
      else()
        string(APPEND name " + ${part}")
      endif()
    endforeach()
  endif()
  string(REPLACE ";" ":" filter "${group_${g}_tests}")
  math(EXPR seconds "${group_${g}_ms} / 1000")
  math(EXPR millis "1000 + ${group_${g}_ms} % 1000")
  string(SUBSTRING "${millis}" 1 3 millis)
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==] --gtest_shuffle)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES COST ${seconds}.${millis} ${TEST_PROPERTIES})\n")
endforeach()

file(WRITE "${CTEST_FILE}" "${script}")
