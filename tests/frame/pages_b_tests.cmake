zelmar_add_tests(test_pages_b
  ${CMAKE_CURRENT_LIST_DIR}/pages_b_test.cpp
)
