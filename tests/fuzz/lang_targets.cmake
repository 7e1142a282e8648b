# The language-file reader.
zelmar_add_fuzz(language
  TARGET ${CMAKE_CURRENT_LIST_DIR}/language_fuzz.cpp
  SOURCES ${PROJECT_SOURCE_DIR}/frame/language_file.cpp
  SEEDS ${PROJECT_SOURCE_DIR}/tests/frame/fixtures/lang/russian_1251.lng
        ${PROJECT_SOURCE_DIR}/tests/frame/fixtures/lang/ukrainian_utf8.lng)
