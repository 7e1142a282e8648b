zelmar_add_tests(test_displays
  ${CMAKE_CURRENT_LIST_DIR}/digit_display_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/busy_wheel_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_popups_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regular_file_test.cpp
)
target_compile_definitions(test_displays PRIVATE
  HISTORY_FIXTURE_DIR="${CMAKE_CURRENT_LIST_DIR}/fixtures/history/")
