# The main window's pages: controls and view structs.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gen_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfg_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clb_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/osc_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/acb_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/err_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stg_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_page.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/frame.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/pages_b.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/pages_a.cmake OPTIONAL)
