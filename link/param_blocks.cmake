# Parameter codes and lists, encoders, block decoders, block frames and the
# page controls of each code.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/param_neighbours.h
  ${CMAKE_CURRENT_LIST_DIR}/param_neighbours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/param_codes.h
  ${CMAKE_CURRENT_LIST_DIR}/param_codes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/param_encoders.h
  ${CMAKE_CURRENT_LIST_DIR}/param_encoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_decoders.h
  ${CMAKE_CURRENT_LIST_DIR}/block_decoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block_frames.h
  ${CMAKE_CURRENT_LIST_DIR}/block_frames.cpp
  # Widgets: kept apart so that the decoders build without them.
  ${CMAKE_CURRENT_LIST_DIR}/param_controls.h
  ${CMAKE_CURRENT_LIST_DIR}/param_controls.cpp
)
