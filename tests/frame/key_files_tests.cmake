# Key/value text files and the program settings.
zelmar_add_tests(test_key_files
  ${CMAKE_CURRENT_LIST_DIR}/key_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
)
target_compile_definitions(test_key_files PRIVATE KEY_FILE_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
