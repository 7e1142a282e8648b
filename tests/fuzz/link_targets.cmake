# The link's receive path: reply check and identification decoders.
zelmar_add_fuzz(link
  TARGET ${CMAKE_CURRENT_LIST_DIR}/link_fuzz.cpp
  SOURCES
    ${PROJECT_SOURCE_DIR}/link/reply_check.cpp
    ${PROJECT_SOURCE_DIR}/link/identification_decode.cpp
    ${PROJECT_SOURCE_DIR}/link/frame_buffers.cpp
    ${PROJECT_SOURCE_DIR}/platform/code_page.cpp
    ${PROJECT_SOURCE_DIR}/platform/code_page_tables.cpp
  ITERATIONS 30000)
