# Configuration record, type tables and the link flags they read.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/type_tables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configuration_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configuration_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configuration_extended_defaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configuration_types_apply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configuration_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configuration_create.cpp
  ${CMAKE_CURRENT_LIST_DIR}/configuration_cylinders.cpp
)
