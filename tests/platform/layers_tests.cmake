# Tests of the timer, port list, code pages, JPEG pictures and shell calls.
zelmar_add_tests(test_platform
  ${CMAKE_CURRENT_LIST_DIR}/vcl_timer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial_port_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_page_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_image_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_test.cpp
)
target_link_libraries(test_platform PRIVATE JPEG::JPEG)
