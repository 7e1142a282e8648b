# The configuration page view and the General page's per-cylinder rows on real
# pages, and their binding into the workshop window.
zelmar_add_tests(test_config_page
  ${CMAKE_CURRENT_LIST_DIR}/config_page_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/workshop/main_window_fixture.cpp
)
target_link_libraries(test_config_page PRIVATE zelmar_workshop)
