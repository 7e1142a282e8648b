# Shared logic of the main window frame: control index, texts and fonts by
# language, hints, handler families, frame and General page handlers.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pending_commands.h
  ${CMAKE_CURRENT_LIST_DIR}/frame_neighbours.h
  ${CMAKE_CURRENT_LIST_DIR}/frame_neighbours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_controls.h
  ${CMAKE_CURRENT_LIST_DIR}/main_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_apply.h
  ${CMAKE_CURRENT_LIST_DIR}/text_apply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hints.h
  ${CMAKE_CURRENT_LIST_DIR}/hints.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hints_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/handler_families.h
  ${CMAKE_CURRENT_LIST_DIR}/handler_families.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frame_handlers.h
  ${CMAKE_CURRENT_LIST_DIR}/frame_handlers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/general_page_handlers.h
  ${CMAKE_CURRENT_LIST_DIR}/general_page_handlers.cpp
)
