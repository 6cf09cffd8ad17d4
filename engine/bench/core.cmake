# Frame cost of the engine core: a scene of animated sprites against a flat loop doing the same math.
add_executable(eng_bench_core ${CMAKE_CURRENT_LIST_DIR}/CoreBench.cpp)
target_link_libraries(eng_bench_core PRIVATE eng benchmark::benchmark)
