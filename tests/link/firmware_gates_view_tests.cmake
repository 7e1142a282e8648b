# The firmware gates on real pages, headless.
zelmar_add_tests(test_firmware_gates_view
  ${CMAKE_CURRENT_LIST_DIR}/firmware_gates_view_test.cpp
)
