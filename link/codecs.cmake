# Value codecs, the temperature table, live-data decoding and status messages.
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/colour_values.h
  ${CMAKE_CURRENT_LIST_DIR}/value_codecs.h
  ${CMAKE_CURRENT_LIST_DIR}/value_codecs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_unit.h
  ${CMAKE_CURRENT_LIST_DIR}/calc_unit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temperature_table.h
  ${CMAKE_CURRENT_LIST_DIR}/temperature_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_data_host.h
  ${CMAKE_CURRENT_LIST_DIR}/live_data_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_messages.h
  ${CMAKE_CURRENT_LIST_DIR}/status_messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_averages.h
  ${CMAKE_CURRENT_LIST_DIR}/live_averages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_frame.h
  ${CMAKE_CURRENT_LIST_DIR}/live_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_status.h
  ${CMAKE_CURRENT_LIST_DIR}/live_status.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_work_mode.h
  ${CMAKE_CURRENT_LIST_DIR}/live_work_mode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/osc_record_writer.h
  ${CMAKE_CURRENT_LIST_DIR}/osc_record_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_data.h
  ${CMAKE_CURRENT_LIST_DIR}/live_data.cpp
  # Widgets: kept apart so that the decoder builds without them.
  ${CMAKE_CURRENT_LIST_DIR}/gen_display.h
  ${CMAKE_CURRENT_LIST_DIR}/gen_display.cpp
)

