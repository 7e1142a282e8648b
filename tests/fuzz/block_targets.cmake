# The block decoders of the configuration, calibration, map and per-cylinder
# answers with the codecs they use; configuration setters and page steps are
# stand-ins in the target itself.
zelmar_add_fuzz(block_decoders
  TARGET ${CMAKE_CURRENT_LIST_DIR}/block_decoders_fuzz.cpp
  SOURCES
    ${PROJECT_SOURCE_DIR}/link/block_decoders.cpp
    ${PROJECT_SOURCE_DIR}/link/param_codes.cpp
    ${PROJECT_SOURCE_DIR}/link/param_neighbours.cpp
    ${PROJECT_SOURCE_DIR}/link/value_codecs.cpp
    ${PROJECT_SOURCE_DIR}/link/temperature_table.cpp
    ${PROJECT_SOURCE_DIR}/frame/regular_file.cpp
    ${PROJECT_SOURCE_DIR}/link/live_data_host.cpp
    ${PROJECT_SOURCE_DIR}/link/link_state.cpp
    ${PROJECT_SOURCE_DIR}/link/frame_buffers.cpp
    ${PROJECT_SOURCE_DIR}/frame/work_paths.cpp
    ${PROJECT_SOURCE_DIR}/frame/program_profile.cpp
    ${PROJECT_SOURCE_DIR}/config/type_tables.cpp
    ${PROJECT_SOURCE_DIR}/config/configuration_view.cpp
    ${PROJECT_SOURCE_DIR}/config/config_file_state.cpp
    ${PROJECT_SOURCE_DIR}/frame/waiting_hooks.cpp
    ${PROJECT_SOURCE_DIR}/frame/user_message.cpp
  SEEDS
    ${CMAKE_CURRENT_LIST_DIR}/corpus/block_decoders/script_cfg_448.bin
    ${CMAKE_CURRENT_LIST_DIR}/corpus/block_decoders/chain_cfg_220.bin
    ${CMAKE_CURRENT_LIST_DIR}/corpus/block_decoders/clb_9_points_452.bin
  ITERATIONS 20000
)
