# Value codecs, the temperature table, live-data decoding and status messages.
zelmar_add_tests(test_codecs
  ${CMAKE_CURRENT_LIST_DIR}/value_codecs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_codecs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/temperature_codec_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/status_messages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_data_test.cpp
)
