# The inner tooth view and the scrolling pickers: frame CPU time and draw calls with the stencil lens
# moving and a tool at work, and the pickers scrolling with every entry, against the 60 Hz budget and
# the lit game screen's frame measured in the same run. Headless GL.
# Run: build/release/bench/bench_progress
if(TARGET molaroo_runner)
  add_executable(bench_progress ${CMAKE_CURRENT_LIST_DIR}/progress/ProgressBench.cpp)
  target_link_libraries(bench_progress PRIVATE molaroo_runner molaroo_game eng benchmark::benchmark)
  target_include_directories(bench_progress PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(bench_progress PRIVATE MOLAROO_BENCH_ASSETS="${MOLAROO_ASSET_DIR}")
  add_dependencies(bench_progress molaroo_assets)
  molaroo_warnings(bench_progress)
endif()
