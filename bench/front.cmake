# Front-end screens: start to an interactive home screen against a surface-only baseline, peak
# resident and texture memory on the home screen and the mode wheel, frame CPU time of both screens
# with every animation running against the 60 Hz budget. Headless GL (EGL surfaceless), no display.
# Run: build/release/bench/bench_front
add_executable(bench_front ${CMAKE_CURRENT_LIST_DIR}/front/FrontBench.cpp)
target_link_libraries(bench_front PRIVATE molaroo_runner molaroo_game eng benchmark::benchmark)
target_include_directories(bench_front PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(bench_front PRIVATE MOLAROO_BENCH_ASSETS="${MOLAROO_ASSET_DIR}")
add_dependencies(bench_front molaroo_assets)
molaroo_warnings(bench_front)
