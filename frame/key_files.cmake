# Key/value text files and the program settings.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/key_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
)
