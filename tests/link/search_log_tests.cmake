# Port search and the exchange-error log, against the fake ECU.
zelmar_add_tests(test_search_log
  ${CMAKE_CURRENT_LIST_DIR}/port_search_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_log_test.cpp
)
