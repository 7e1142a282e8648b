# Timer, serial port list, code pages, JPEG pictures and shell calls.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/vcl_timer.h
  ${CMAKE_CURRENT_LIST_DIR}/vcl_timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serial_port_list.h
  ${CMAKE_CURRENT_LIST_DIR}/serial_port_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_page.h
  ${CMAKE_CURRENT_LIST_DIR}/code_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/code_page_tables.h
  ${CMAKE_CURRENT_LIST_DIR}/code_page_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_image.h
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell.h
  ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
)
