# The simulator's core: frame, gas times, factors, sweep.
zelmar_add_tests(test_simulator
  ${CMAKE_CURRENT_LIST_DIR}/simulator_test.cpp
)
