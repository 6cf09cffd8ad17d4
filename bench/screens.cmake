# Every screen in a fresh process each, on headless GL and the null renderer: frame CPU against the
# home screen's in the same run, draw calls, resident textures, peak resident memory; the start to an
# interactive home screen. Prints one Markdown table per screen.
# Run: build/release/bench/bench_screens [--only home,game0] [--renderers gl] [--shots DIR]
if(TARGET molaroo_runner)
  add_executable(bench_screens ${CMAKE_CURRENT_LIST_DIR}/screens/ScreensBench.cpp)
  target_link_libraries(bench_screens PRIVATE molaroo_runner molaroo_game eng benchmark::benchmark)
  target_include_directories(bench_screens PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(bench_screens PRIVATE MOLAROO_BENCH_ASSETS="${MOLAROO_ASSET_DIR}")
  add_dependencies(bench_screens molaroo_assets)
  molaroo_warnings(bench_screens)
endif()
