# The painting surface: cost of one finger-stroke segment into the layer against a bare render-texture
# draw of the same segment in the same run, node growth after 10,000 segments, and the undo history's
# memory at its limits. Headless GL.
# Run: build/release/bench/bench_draw
if(TARGET molaroo_runner)
  add_executable(bench_draw ${CMAKE_CURRENT_LIST_DIR}/draw/DrawBench.cpp)
  target_link_libraries(bench_draw PRIVATE molaroo_runner molaroo_game eng benchmark::benchmark)
  target_include_directories(bench_draw PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(bench_draw PRIVATE MOLAROO_BENCH_ASSETS="${MOLAROO_ASSET_DIR}")
  add_dependencies(bench_draw molaroo_assets)
  molaroo_warnings(bench_draw)
endif()
