# Fuzz target for the script parser; the seed corpus is our own scripts.
molaroo_add_fuzzer(fuzz_runner_script
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz/ScriptFuzz.cpp
  LIBS molaroo_runner
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/fuzz/corpus)
