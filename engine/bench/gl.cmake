# Renderer benchmarks: batch counts, and frames per second of moving sprites against a plain SFML
# loop, SDL2's own renderer and a minimal hand-written GL loop, all on the same Mesa in one run.
# Run under a display: xvfb-run -a -s "-screen 0 1280x1024x24" build/release/engine/eng_bench_gl
pkg_check_modules(SFML_GRAPHICS IMPORTED_TARGET sfml-graphics)
add_executable(eng_bench_gl ${CMAKE_CURRENT_LIST_DIR}/gl/GLBench.cpp)
target_link_libraries(eng_bench_gl PRIVATE eng benchmark::benchmark PkgConfig::SDL2 PkgConfig::GLES2)
if(SFML_GRAPHICS_FOUND)
  target_link_libraries(eng_bench_gl PRIVATE PkgConfig::SFML_GRAPHICS)
  target_compile_definitions(eng_bench_gl PRIVATE BENCH_WITH_SFML=1)
endif()
molaroo_warnings(eng_bench_gl)
