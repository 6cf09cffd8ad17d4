# The layout reader: any bytes must give a widget tree or null, never a crash. Seeds: our own layouts
# (assets/UI) and small files that reach its error paths.
molaroo_add_fuzzer(eng_fuzz_ui_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UiLayoutFuzz.cpp
  JSON LIBS eng
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/ui;${PROJECT_SOURCE_DIR}/assets/UI")
if(TARGET eng_fuzz_ui_layout AND NOT MOLAROO_FUZZ)
  # The real layouts must be among the replayed seeds, not only the small error cases.
  set_tests_properties(eng_fuzz_ui_layout_replay PROPERTIES
    PASS_REGULAR_EXPRESSION "assets/UI: [1-9][0-9]* inputs"
    FAIL_REGULAR_EXPRESSION "ERROR: AddressSanitizer;runtime error:")
endif()
