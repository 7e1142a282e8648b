# The exchange-error log window: the workshop program's only.
target_sources(zelmar_workshop PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exchange_log_window.h
  ${CMAKE_CURRENT_LIST_DIR}/exchange_log_window.cpp
)
