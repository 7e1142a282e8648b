# The main window's frame strip and new-car panel.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/frame_controls.h
  ${CMAKE_CURRENT_LIST_DIR}/frame_controls.cpp
)
