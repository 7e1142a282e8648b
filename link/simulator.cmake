# The ECU simulator's core (its window is the workshop's, in link/workshop/).
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/simulator.h
  ${CMAKE_CURRENT_LIST_DIR}/simulator.cpp
)
