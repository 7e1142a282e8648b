# The AutoCalibration page is built from three parts.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/acb_page_sheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/acb_page_script.cpp
)
