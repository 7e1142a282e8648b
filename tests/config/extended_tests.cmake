# Extended configuration parameters and the single-parameter change path.
zelmar_add_tests(test_extended
  ${CMAKE_CURRENT_LIST_DIR}/extended_limits_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extended_keys_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extended_param_change_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extended_page_test.cpp
)
