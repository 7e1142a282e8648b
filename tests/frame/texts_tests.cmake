# The built-in English table and the texts by language key.
zelmar_add_tests(test_texts
  ${CMAKE_CURRENT_LIST_DIR}/english_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_test.cpp
)
target_compile_definitions(test_texts PRIVATE LANG_FIXTURE_DIR="${CMAKE_CURRENT_LIST_DIR}/fixtures/lang/")
