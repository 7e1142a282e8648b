# Extended configuration parameters and the single-parameter change path.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/param_change.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extended_params_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extended_params_limits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extended_params_show.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extended_params_setters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extended_params_keys.cpp
)
