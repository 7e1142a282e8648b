# The General and Configuration pages' controls.
zelmar_add_tests(test_pages_a
  ${CMAKE_CURRENT_LIST_DIR}/pages_a_test.cpp
)
