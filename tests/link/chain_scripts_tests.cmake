# The request chain and the exchange scripts: tables, the engine on its own,
# and both families against the fake ECU with a memory.
zelmar_add_tests(test_chain_scripts
  ${CMAKE_CURRENT_LIST_DIR}/chain_script_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/chain_writes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chain_dispatch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chain_round_trip_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_engine_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_exchange_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/live_data_engine_test.cpp
)
