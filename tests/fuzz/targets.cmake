# Fuzz targets are registered here with zelmar_add_fuzz().

zelmar_add_fuzz(key_file
  TARGET ${CMAKE_CURRENT_LIST_DIR}/key_file_fuzz.cpp
  SOURCES
    ${PROJECT_SOURCE_DIR}/frame/key_file.cpp
    ${PROJECT_SOURCE_DIR}/frame/regular_file.cpp
    ${PROJECT_SOURCE_DIR}/platform/code_page.cpp
    ${PROJECT_SOURCE_DIR}/platform/code_page_tables.cpp
  SEEDS
    ${PROJECT_SOURCE_DIR}/tests/frame/fixtures/settings_defaults.ini
    ${PROJECT_SOURCE_DIR}/tests/frame/fixtures/car_cp1251.cfg
    ${PROJECT_SOURCE_DIR}/tests/frame/fixtures/car_utf8_bom.cfg
    ${CMAKE_CURRENT_LIST_DIR}/corpus/key_file/bom_inside_a_line.bin
)
