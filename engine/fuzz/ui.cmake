# The layout reader: any bytes must give a widget tree or null, never a crash. Seeds: our own layouts
# (assets/UI) and small files that reach its error paths.
molaroo_add_fuzzer(eng_fuzz_ui_layout
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UiLayoutFuzz.cpp
  LIBS eng
  CORPUS "${CMAKE_CURRENT_LIST_DIR}/corpus/ui;${PROJECT_SOURCE_DIR}/assets/UI")
