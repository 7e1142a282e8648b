# Digit displays, busy wheel, message pop-ups and the history window.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/image_control.h
  ${CMAKE_CURRENT_LIST_DIR}/image_control.cpp
  ${CMAKE_CURRENT_LIST_DIR}/digit_display.h
  ${CMAKE_CURRENT_LIST_DIR}/digit_display.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_digit_displays.h
  ${CMAKE_CURRENT_LIST_DIR}/main_digit_displays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/busy_wheel.h
  ${CMAKE_CURRENT_LIST_DIR}/busy_wheel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_popups.h
  ${CMAKE_CURRENT_LIST_DIR}/message_popups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_window.h
  ${CMAKE_CURRENT_LIST_DIR}/history_window.cpp
)
