# The serial port component on POSIX termios, and its setup dialog.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/com_port_types.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port_error.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port_error.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_text.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_groups.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port_groups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_line.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_device.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port_device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_custom_rate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_thread.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_setup_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/com_setup_dialog.cpp
)
