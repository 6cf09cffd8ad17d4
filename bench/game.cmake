# The game screen: frame CPU time with every target of the sandwich and tooth pages, the patient
# reacting and a tool being dragged, against the 60 Hz budget and the home screen's frame in the same
# run; draw calls of the lit screen; heap allocations per frame in steady state. Headless GL.
# Run: build/release/bench/bench_game
if(TARGET molaroo_runner)
  add_executable(bench_game ${CMAKE_CURRENT_LIST_DIR}/game/GameBench.cpp)
  target_link_libraries(bench_game PRIVATE molaroo_runner molaroo_game eng benchmark::benchmark)
  target_include_directories(bench_game PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(bench_game PRIVATE MOLAROO_BENCH_ASSETS="${MOLAROO_ASSET_DIR}")
  add_dependencies(bench_game molaroo_assets)
  molaroo_warnings(bench_game)
endif()
