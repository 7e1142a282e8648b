# The fake ECU on a pseudo-terminal (openpty is in the C library since glibc 2.34).
target_sources(zelmar_test_support PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fake_ecu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_ecu_identity.cpp
)
target_sources(zelmar_test_support PRIVATE ${CMAKE_CURRENT_LIST_DIR}/fake_ecu_memory.h ${CMAKE_CURRENT_LIST_DIR}/fake_ecu_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/record_encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fake_engine.cpp)

zelmar_add_tests(test_fake_ecu ${CMAKE_CURRENT_LIST_DIR}/fake_ecu_test.cpp)
