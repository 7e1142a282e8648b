# Car files: keys, load and save, transfer start, the car-number validator,
# search, history copies and the clients-database window.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/car_name.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_hooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_transmit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_file_overwrite_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/history_copies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dtb_window.cpp
)
