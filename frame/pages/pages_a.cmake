# The General and Configuration pages: the Configuration page's sections and
# the placing helpers both pages use.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/page_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfg_page_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfg_page_switching.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfg_page_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfg_page_sensors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfg_page_influence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cfg_page_car.cpp
)
