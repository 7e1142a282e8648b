# The configuration page view and the General page's per-cylinder rows.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/configuration_page.h
  ${CMAKE_CURRENT_LIST_DIR}/configuration_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gen_cylinders.h
  ${CMAKE_CURRENT_LIST_DIR}/gen_cylinders.cpp
)
