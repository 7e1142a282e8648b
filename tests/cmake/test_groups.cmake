# Run after a test binary is linked: lists its tests and writes one CTest test
# per group of them, so that a group shares one process start (loading Qt and
# relocating a large binary costs more than most tests take). A group holds at
# most GROUP_SIZE tests in the binary's own order: whole suites that follow one
# another while they fit, or one part of a suite larger than that. Tests of a
# binary are written to run in one process, as GoogleTest runs them.
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, GROUP_SIZE, PROPERTIES_FILE (the tests'
# properties as set_tests_properties takes them), DISCOVERY_TIMEOUT.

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

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(script "")
# The group being filled: its tests (GoogleTest names), its count, its name.
set(members "")
set(count 0)
set(group_name "")
# The suite being read.
set(suite "")
set(suite_tests "")
set(suite_count 0)

macro(write_group name tests tests_count)
  set(_tests ${tests})
  string(REPLACE ";" ":" filter "${_tests}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES COST ${tests_count} ${TEST_PROPERTIES})\n")
endmacro()

macro(flush_group)
  if(count GREATER 0)
    write_group("${group_name}" "${members}" ${count})
  endif()
  set(members "")
  set(count 0)
  set(group_name "")
endmacro()

# The suite just read joins the group, or starts the next one; a suite larger
# than a group is written in parts of its own.
macro(end_suite)
  if(suite_count GREATER GROUP_SIZE)
    flush_group()
    set(part 0)
    set(part_tests "")
    set(part_count 0)
    foreach(t IN LISTS suite_tests)
      list(APPEND part_tests "${t}")
      math(EXPR part_count "${part_count} + 1")
      if(part_count EQUAL GROUP_SIZE)
        math(EXPR part "${part} + 1")
        write_group("${suite}* (part ${part})" "${part_tests}" ${part_count})
        set(part_tests "")
        set(part_count 0)
      endif()
    endforeach()
    if(part_count GREATER 0)
      math(EXPR part "${part} + 1")
      write_group("${suite}* (part ${part})" "${part_tests}" ${part_count})
    endif()
  elseif(suite_count GREATER 0)
    math(EXPR joined "${count} + ${suite_count}")
    if(joined GREATER GROUP_SIZE)
      flush_group()
    endif()
    list(APPEND members ${suite_tests})
    math(EXPR count "${count} + ${suite_count}")
    if(group_name STREQUAL "")
      set(group_name "${suite}*")
    else()
      string(APPEND group_name " + ${suite}*")
    endif()
  endif()
  set(suite_tests "")
  set(suite_count 0)
endmacro()

foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^  ([^ #]+)")
    set(test "${CMAKE_MATCH_1}")
    # Disabled tests are listed but never run; GoogleTest names them so.
    if(test MATCHES "^DISABLED_" OR suite MATCHES "^DISABLED_|/DISABLED_")
      continue()
    endif()
    list(APPEND suite_tests "${suite}${test}")
    math(EXPR suite_count "${suite_count} + 1")
  elseif(line MATCHES "^([^ #]+\\.)")
    end_suite()
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()
end_suite()
flush_group()

file(WRITE "${CTEST_FILE}" "${script}")
