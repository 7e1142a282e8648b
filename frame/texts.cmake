# The built-in English table and the texts by language key.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/english_text.h
  ${CMAKE_CURRENT_LIST_DIR}/english_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_file.h
  ${CMAKE_CURRENT_LIST_DIR}/language_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language.h
  ${CMAKE_CURRENT_LIST_DIR}/language.cpp
)
# The English texts are one data file compiled in as a resource.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/english_text.txt
  PROPERTIES QT_RESOURCE_ALIAS english_text.txt)
qt_add_resources(zelmar_core english_text
  PREFIX /zelmar
  FILES ${CMAKE_CURRENT_LIST_DIR}/english_text.txt)
