# Armature and particle update costs against flat loops of the same math (release preset).
add_executable(bench_anim ${CMAKE_CURRENT_SOURCE_DIR}/anim/AnimBench.cpp)
target_link_libraries(bench_anim PRIVATE eng benchmark::benchmark benchmark::benchmark_main)
molaroo_warnings(bench_anim)
