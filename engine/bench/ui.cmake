# Layout loading against RapidJSON parsing alone; touch routing through a 300-widget tree.
add_executable(eng_bench_ui ${CMAKE_CURRENT_LIST_DIR}/UiBench.cpp)
target_link_libraries(eng_bench_ui PRIVATE eng benchmark::benchmark)
molaroo_warnings(eng_bench_ui)
