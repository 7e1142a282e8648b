# The request chain of the chain family and the exchange scripts of the script
# family (chain_dispatch.cpp and exchange_scripts.cpp are listed in CMakeLists.txt).
target_sources(zelmar_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exchange_commands.h
  ${CMAKE_CURRENT_LIST_DIR}/exchange_host.h
  ${CMAKE_CURRENT_LIST_DIR}/exchange_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exchange_transfer.h
  ${CMAKE_CURRENT_LIST_DIR}/exchange_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chain_writes.h
  ${CMAKE_CURRENT_LIST_DIR}/chain_writes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_library.h
  ${CMAKE_CURRENT_LIST_DIR}/script_library.cpp
  ${CMAKE_CURRENT_LIST_DIR}/script_actions.h
  ${CMAKE_CURRENT_LIST_DIR}/script_actions.cpp
)
