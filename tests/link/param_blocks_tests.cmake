# Parameter codes and lists, encoders, block decoders and frames, and the page
# controls of each code.
zelmar_add_tests(test_param_blocks
  ${CMAKE_CURRENT_LIST_DIR}/param_test_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/param_encoders_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/param_lists_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/param_decoders_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/param_frames_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/param_controls_test.cpp
)
target_compile_definitions(test_param_blocks PRIVATE PARAM_BLOCK_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures/blocks")
