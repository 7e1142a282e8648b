# Run after a test binary is linked: lists its tests and writes one CTest test
# per group of them, so that a group shares one process start (loading Qt and
# relocating a large binary costs more than most tests take). A group is the
# tests of one suite, at most GROUP_SIZE of them, in the binary's own order; a
# suite's tests are written to run in one process, as GoogleTest runs them.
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
set(suite "")
set(members "")
set(count 0)
set(part 0)

# Writes the pending group of the current suite, if any.
macro(flush_group)
  if(count GREATER 0)
    math(EXPR part "${part} + 1")
    string(REPLACE ";" ":" filter "${members}")
    # "Suite.*" when the whole suite is one group, "Suite (part n)" otherwise.
    if(part EQUAL 1 AND last_of_suite)
      set(name "${suite}*")
    else()
      set(name "${suite}* (part ${part})")
    endif()
    string(APPEND script
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES COST ${count} ${TEST_PROPERTIES})\n")
    set(members "")
    set(count 0)
  endif()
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
    list(APPEND members "${suite}${test}")
    math(EXPR count "${count} + 1")
    if(count EQUAL GROUP_SIZE)
      set(last_of_suite FALSE)
      flush_group()
    endif()
  elseif(line MATCHES "^([^ #]+\\.)")
    set(last_of_suite TRUE)
    if(part GREATER 0)
      set(last_of_suite FALSE)
    endif()
    flush_group()
    set(suite "${CMAKE_MATCH_1}")
    set(part 0)
  endif()
endforeach()
if(part GREATER 0)
  set(last_of_suite FALSE)
else()
  set(last_of_suite TRUE)
endif()
flush_group()

file(WRITE "${CTEST_FILE}" "${script}")
