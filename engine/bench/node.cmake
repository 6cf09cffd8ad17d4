# Steady-state frame of a static sprite scene: time per frame and heap allocations per frame.
add_executable(eng_bench_node ${CMAKE_CURRENT_LIST_DIR}/StaticSceneBench.cpp)
target_link_libraries(eng_bench_node PRIVATE eng benchmark::benchmark)
molaroo_warnings(eng_bench_node)
