# The live-data decoder with the codecs it uses; frame services are stand-ins
# in the target itself.
zelmar_add_fuzz(live_data
  TARGET ${CMAKE_CURRENT_LIST_DIR}/live_data_fuzz.cpp
  SOURCES
    ${PROJECT_SOURCE_DIR}/link/value_codecs.cpp
    ${PROJECT_SOURCE_DIR}/link/calc_unit.cpp
    ${PROJECT_SOURCE_DIR}/link/temperature_table.cpp
    ${PROJECT_SOURCE_DIR}/frame/regular_file.cpp
    ${PROJECT_SOURCE_DIR}/link/live_data_host.cpp
    ${PROJECT_SOURCE_DIR}/link/status_messages.cpp
    ${PROJECT_SOURCE_DIR}/link/live_averages.cpp
    ${PROJECT_SOURCE_DIR}/link/live_frame.cpp
    ${PROJECT_SOURCE_DIR}/link/live_status.cpp
    ${PROJECT_SOURCE_DIR}/link/live_work_mode.cpp
    ${PROJECT_SOURCE_DIR}/link/osc_record_writer.cpp
    ${PROJECT_SOURCE_DIR}/link/live_data.cpp
    ${PROJECT_SOURCE_DIR}/frame/user_message.cpp
    ${PROJECT_SOURCE_DIR}/link/link_state.cpp
    ${PROJECT_SOURCE_DIR}/link/frame_buffers.cpp
    ${PROJECT_SOURCE_DIR}/frame/work_paths.cpp
    ${PROJECT_SOURCE_DIR}/platform/vcl_timer.cpp
  ITERATIONS 20000
)
