# Car files: validator, keys, load and save, transfer start, search, history, clients database.
zelmar_add_tests(test_car_files
  ${CMAKE_CURRENT_LIST_DIR}/car_name_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_keys_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_transmit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_copies_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_search_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dtb_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_overwrite_dialog_test.cpp
)
target_compile_definitions(test_car_files PRIVATE CAR_FILES_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/car_files")
