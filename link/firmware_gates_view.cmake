# The firmware gates on the pages: the control groups of both programs.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/firmware_gates_view.h
  ${CMAKE_CURRENT_LIST_DIR}/firmware_gates_view.cpp
)
