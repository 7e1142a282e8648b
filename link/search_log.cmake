# Port search and the exchange-error log.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/port_search.h
  ${CMAKE_CURRENT_LIST_DIR}/port_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_log.h
  ${CMAKE_CURRENT_LIST_DIR}/exchange_log.cpp
)
