# The serial port component: pure rules first, then the port against the fake ECU.
zelmar_add_tests(test_com_port
  ${CMAKE_CURRENT_LIST_DIR}/com_port_test_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/com_port_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_store_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_device_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_port_events_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/com_setup_dialog_test.cpp
)
